/*
 * Hands out 32-bit handles for memory that callers own and looks that memory up again, with a null
 * writable pointer as the mark that separates read-only entries from writable ones.
 */
#include "graphics/buffer_registry.h"

namespace vorelin {

std::uint32_t BufferRegistry::Insert(Entry entry) {
    // The counter wraps to 0 after the highest handle, so the search steps past 0 and past handles
    // still in use.
    while (next_ == 0 || entries_.contains(next_))
        ++next_;  // 0 never names a buffer
    const std::uint32_t handle = next_++;
    entries_.emplace(handle, entry);
    return handle;
}

std::uint32_t BufferRegistry::Add(std::span<std::uint8_t> bytes) {
    return Insert(Entry{bytes.data(), bytes.data(), bytes.size()});
}

std::uint32_t BufferRegistry::AddReadOnly(std::span<const std::uint8_t> bytes) {
    // The null pointer is what makes Remove keep this entry and Writable return an empty span.
    return Insert(Entry{nullptr, bytes.data(), bytes.size()});
}

void BufferRegistry::Remove(std::uint32_t handle) {
    // Read-only buffers belong to the kernel and stay registered for its whole life.
    const auto it = entries_.find(handle);
    if (it != entries_.end() && it->second.writable != nullptr)
        entries_.erase(it);
}

std::span<const std::uint8_t> BufferRegistry::Readable(std::uint32_t handle) const {
    const auto it = entries_.find(handle);
    if (it == entries_.end())
        return {};
    return {it->second.data, it->second.size};
}

std::span<std::uint8_t> BufferRegistry::Writable(std::uint32_t handle) const {
    const auto it = entries_.find(handle);
    if (it == entries_.end() || it->second.writable == nullptr)
        return {};
    return {it->second.writable, it->second.size};
}

}  // namespace vorelin
