#pragma once

// What the program asks of the machine it runs on: the keyboard and the mouse, the speaker,
// time, and a place to show the kernel's displayed page. Two hosts implement it: the desktop window
// (SDL2) and the headless host for tests and scripted runs.

#include <cstdint>
#include <functional>
#include <span>
#include <utility>
#include <vector>

#include "host/pointer.h"

namespace vorelin {

// Raised by ReadKey when the person asked the program to end (window closed, SIGTERM, or the
// end of a key script). Start-up turns it into the normal exit, so the model is saved.
struct QuitRequest {};

// Scan codes of the extended keys, delivered as the byte 0 followed by the code.
enum class ScanCode : std::uint8_t {
    F1 = 59,
    F2 = 60,
    F3 = 61,
    F4 = 62,
    F5 = 63,
    F6 = 64,
    F7 = 65,
    F8 = 66,
    F9 = 67,
    F10 = 68,
    Up = 72,
    PgUp = 73,
    Left = 75,
    Right = 77,
    Down = 80,
    PgDn = 81,
};

enum class KeyByte : std::uint8_t {
    Extended = 0,
    Backspace = 8,
    Enter = 13,
    CtrlZ = 26,  // the editors' way back to the model before a destructive key
    Esc = 27,
};

class Host {
  public:
    virtual ~Host() = default;

    // Waits for the next key byte (0..255) and returns it; an extended key gives 0, then its
    // scan code on the next call. The picture is presented while waiting. Throws QuitRequest.
    virtual int ReadKey() = 0;
    // Whether a key byte is waiting; never blocks. Cheap enough to call after every step of a
    // long computation; it also keeps the picture up to date.
    virtual bool KeyWaiting() = 0;
    // Puts key bytes read while busy back in front of any waiting ones, in their order, so that
    // the next ReadKey returns them first: a key a long task looked at but had no use for is
    // kept for whoever reads keys next.
    virtual void UnreadKeys(std::span<const std::uint8_t> bytes) = 0;

    // The speaker: a square wave of the given frequency until StopTone.
    virtual void StartTone(int hertz) = 0;
    virtual void StopTone() = 0;

    // Waits the given number of milliseconds, presenting the picture meanwhile.
    virtual void Pause(int milliseconds) = 0;
    // Milliseconds since the host started (virtual in the headless host).
    virtual double NowMs() = 0;

    // Shows the displayed page now if it changed since it was last shown.
    virtual void Present() = 0;

    // The mouse: while the program waits in ReadKey, a pointer event is handed to the handler
    // installed here (none: the mouse does nothing) and the keys it returns are read as if
    // typed. Returns the handler it replaces.
    PointerHandler* SetPointerHandler(PointerHandler* handler) {
        PointerHandler* previous = pointerHandler_;
        pointerHandler_ = handler;
        return previous;
    }

    // What keeps the person's work when the program is stopped without its exit (the model
    // written to vorelin.str). The program installs it for its run; a host whose program can be
    // stopped that way (a browser tab closed) runs it at quiet moments, the others never do.
    void SetWorkSaver(std::function<void()> saver) { workSaver_ = std::move(saver); }

  protected:
    void SaveWork() {
        if (workSaver_)
            workSaver_();
    }

    std::vector<std::uint8_t> KeysForPointer(const PointerEvent& event) {
        if (pointerHandler_ == nullptr)
            return {};
        return pointerHandler_->KeysFor(event);
    }

  private:
    PointerHandler* pointerHandler_ = nullptr;
    std::function<void()> workSaver_;
};

}  // namespace vorelin
