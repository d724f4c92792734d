/*
 * Carries out the kernel's numbered commands: GraphicsKernel hands each one to KernelImpl, where
 * Execute checks the number and Run passes the parameter words to the matching operation. Results
 * go back in the same parameter words. Operations that could disturb or pick up the pointer's
 * pixels run while it is lifted from the page. The operations share the mode's geometry, the read
 * and write page windows, the palette and the display start, so a change of mode or line width
 * must recompute the windows. Changes that can alter the shown picture raise the revision, which
 * tells a host to capture again.
 */
#include "graphics/kernel.h"

#include <algorithm>

#include "graphics/kernel_impl.h"
#include "graphics/rom_fonts.h"

namespace vorelin {

namespace {

constexpr int kLastOp = static_cast<int>(KernelOp::WaitScanLines);
constexpr int kWholeWindowWords = 32760;
constexpr int kMaxPageNumber = 3;
constexpr std::uint16_t kSplitLineBits = 0x1FF;
constexpr std::int16_t kVideoMemory256K = 3;
constexpr int kModeInfoCountByte = 20;
constexpr int kModeInfoHandleByte = 21;

// Tells which operations need the pointer out of the way. SetPages is among them because the
// pointer has to leave the old write page and be drawn on the new one. GetPixel is not, since it
// asks the pointer for the pixel it covers.
bool ShieldsPointer(KernelOp op) {
    switch (op) {
        case KernelOp::ClearPage:
        case KernelOp::DrawLine:
        case KernelOp::DrawPolyline:
        case KernelOp::FillPolygon:
        case KernelOp::FrameRect:
        case KernelOp::FillRect:
        case KernelOp::FloodFill:
        case KernelOp::DrawRun:
        case KernelOp::OutText:
        case KernelOp::GetImage:
        case KernelOp::PutImage:
        case KernelOp::GetPackedImage:
        case KernelOp::PutPackedImage:
        case KernelOp::CopyBlock:
        case KernelOp::SetPages:
        case KernelOp::BlockStore:
        case KernelOp::DrawSprite:
        case KernelOp::PutPixel:
            return true;
        default:
            return false;
    }
}

// The adapter's palette byte from intensities 0..3: bit 1 of each is the primary colour bit,
// bit 0 the secondary one.
std::uint8_t PaletteByte(int red, int green, int blue) {
    // Intensities 2, 1, 0 give 0x04 | 0x10 = 0x14, and intensity 3 sets both bits of its colour.
    std::uint8_t b = 0;
    if (red & 1)
        b |= 0x20;
    if (red & 2)
        b |= 0x04;
    if (green & 1)
        b |= 0x10;
    if (green & 2)
        b |= 0x02;
    if (blue & 1)
        b |= 0x08;
    if (blue & 2)
        b |= 0x01;
    return b;
}

// The inverse of PaletteByte for one colour: in 0x14, red (bits 2 and 5) reads 2, green (bits 1
// and 4) reads 1 and blue (bits 0 and 3) reads 0.
int Intensity(std::uint8_t value, int primaryBit, int secondaryBit) {
    return ((value >> primaryBit) & 1) * 2 + ((value >> secondaryBit) & 1);
}

}  // namespace

// Keeps the pointer off the screen while an operation draws or reads, and puts it back after
// the outermost one.
class KernelImpl::PointerShield {
  public:
    // Lift and Drop report the video memory they changed, and passing that on lets the revision
    // follow the pointer as well as the drawing.
    explicit PointerShield(KernelImpl& k) : k_(k) { k_.TouchPointerChanges(k_.pointer_.Lift()); }
    // The write page is asked for only now, so after SetPages the pointer lands on the new page.
    ~PointerShield() { k_.TouchPointerChanges(k_.pointer_.Drop(k_.PointerWritePage())); }
    PointerShield(const PointerShield&) = delete;
    PointerShield& operator=(const PointerShield&) = delete;

  private:
    KernelImpl& k_;
};

KernelImpl::KernelImpl() {
    // The fonts and mode names are registered read-only, so a command cannot obtain them as a
    // writable buffer.
    tallFontHandle_ = buffers_.AddReadOnly(kRomFont8x14);
    smallFontHandle_ = buffers_.AddReadOnly(kRomFont8x8);
    modeNamesHandle_ = buffers_.AddReadOnly(ModeNamesTable());
    fontHandle_ = tallFontHandle_;
    // The constructor does not go through SetMode, so the initial value of modeClass_ picks these
    // registers.
    const auto& attributes = AttributeRegisters(modeClass_);
    std::copy_n(attributes.begin(), 16, paletteCopy_.begin());
    shownColours_ = StandardColours();
    // One entry per row for FloodFill; SetPages enlarges both tables when a write page has more
    // rows.
    spanLeft_.assign(kSpanTableRows, 0);
    spanRight_.assign(kSpanTableRows, 0);
}

void KernelImpl::Execute(KernelCommand& command) {
    // An unknown number is dropped with its parameters unchanged, and the test comes before the
    // cast to KernelOp.
    if (command.op < 0 || command.op > kLastOp)
        return;
    const auto op = static_cast<KernelOp>(command.op);
    if (ShieldsPointer(op)) {
        // The shield must outlive Run: its destructor at the end of this block puts the pointer
        // back over the finished drawing.
        PointerShield shield(*this);
        Run(op, command);
    } else {
        Run(op, command);
    }
}

void KernelImpl::Run(KernelOp op, KernelCommand& c) {
    // A reference, so results written to p reach the caller's command.
    auto& p = c.p;
    switch (op) {
        case KernelOp::SetMode:
            SetMode(p[0]);
            break;
        case KernelOp::ClearPage:
            ClearPage();
            break;
        case KernelOp::SetPaletteEntry:
            SetPaletteEntry(c);
            break;
        case KernelOp::GetPaletteEntry:
            GetPaletteEntry(c);
            break;
        case KernelOp::SetWriteMode:
            rasterOp_ = static_cast<std::uint8_t>(p[0] & 0xFF);
            break;
        case KernelOp::SetColor:
            colour_ = p[0] & 15;
            break;
        case KernelOp::MoveTo:
            curX_ = p[0];
            curY_ = p[1];
            break;
        case KernelOp::DrawLine:
            TouchWritePage();
            // Each line begins its dashes afresh, whatever was drawn before it.
            linePattern_ = lineReset_;
            LineSegment(curX_, curY_, p[0], p[1]);
            break;
        case KernelOp::DrawPolyline:
            DrawPolyline(c);
            break;
        case KernelOp::FillPolygon:
            FillPolygon(c);
            break;
        case KernelOp::FrameRect:
            FrameRect(p[0], p[1], p[2], p[3]);
            break;
        case KernelOp::FillRect:
            FillRect(p[0], p[1], p[2], p[3]);
            break;
        case KernelOp::FloodFill:
            FloodFill(p[0], p[1]);
            break;
        case KernelOp::DrawRun:
            DrawRun(p[0], p[1], p[2]);
            break;
        case KernelOp::SetLineStyle:
            linePattern_ = lineReset_ = static_cast<std::uint16_t>(p[0]);
            // -1 is sixteen set bits, a solid line, so it needs no dash handling.
            dashed_ = p[0] != -1;
            break;
        case KernelOp::SetFillPattern:
            SetFillPattern(c);
            break;
        case KernelOp::SetBackground:
            // A negative value only turns transparency on and keeps background_.
            // RestoreDrawingState relies on this when it sets the opaque colour first and then -1.
            transparent_ = p[0] < 0;
            if (!transparent_)
                background_ = p[0] & 15;
            break;
        case KernelOp::OutText:
            OutText(c);
            break;
        case KernelOp::SelectFont:
            SelectFont(c);
            break;
        case KernelOp::GetImage:
            GetImage(c, false);
            break;
        case KernelOp::PutImage:
            PutImage(c, false);
            break;
        case KernelOp::GetPackedImage:
            GetImage(c, true);
            break;
        case KernelOp::PutPackedImage:
            PutImage(c, true);
            break;
        case KernelOp::CopyBlock:
            CopyBlock(p[0], p[1], p[2], p[3], p[4], p[5]);
            break;
        case KernelOp::SetPlaneEnable:
            // Video memory stays the same, but Capture masks every pixel with this value, so the
            // picture may change and the revision must rise.
            planeEnable_ = static_cast<std::uint8_t>(p[0] & kAllPlanes);
            ++revision_;
            break;
        case KernelOp::SetPlaneMask:
            planeMask_ = static_cast<std::uint8_t>(p[0] & kAllPlanes);
            break;
        case KernelOp::SetPages:
            SetPages(p[0], p[1]);
            break;
        case KernelOp::ShowPage:
            ShowPage(p[0]);
            break;
        case KernelOp::PanTo:
            PanTo(p[0], p[1]);
            break;
        case KernelOp::WaitRetrace:
        case KernelOp::WaitScanLines:
            break;  // the host paces the display; nothing to wait for here
        case KernelOp::GetVideoMemory:
            p[0] = kVideoMemory256K;
            break;
        case KernelOp::SetSplitLine:
            SetSplitLine(p[0]);
            break;
        case KernelOp::SetLineWidth:
            SetLineWidth(p[0]);
            break;
        case KernelOp::SelectRomFont:
            SelectRomFont(c);
            break;
        case KernelOp::BlockStore:
            BlockStore(p[0], p[1], p[2], p[3] != 0);
            break;
        case KernelOp::ReadLightPen:
            p[0] = 0;  // no light pen: its address reads as 0
            p[1] = 0;
            break;
        case KernelOp::Pointer:
            TouchPointerChanges(pointer_.Command(c, PointerWritePage()));
            break;
        case KernelOp::SetSpriteClip:
            SetSpriteClip(p[0], p[1], p[2], p[3]);
            break;
        case KernelOp::MakeShadedDisc:
            MakeShadedDisc(HandleAt(c, 0), p[2]);
            break;
        case KernelOp::DrawSprite:
            DrawSprite(c);
            break;
        case KernelOp::GetPixel: {
            int colour = 0;
            if (InPage(read_, p[0], p[1])) {
                const std::uint32_t address = ByteAddress(read_, p[0], p[1]);
                const int bit = 7 - (p[0] & 7);
                // Under gives a negative value where the pointer hides nothing; otherwise its
                // result is the page's own pixel, which video memory does not hold at that moment.
                const int hidden = pointer_.Under(address, bit);
                colour = hidden >= 0 ? hidden : vram_.Pixel(address, bit);
            }
            // A point outside the read page gives 0. Disabled planes are left out, so colour 12
            // with planes 0 to 2 enabled (mask 7) reads as 4.
            p[2] = static_cast<std::int16_t>(colour & planeEnable_);
            break;
        }
        case KernelOp::PutPixel:
            TouchWritePage();
            WritePixel(p[0], p[1], p[2] & 15, RasterOp());
            break;
        case KernelOp::GetPosition:
            p[0] = static_cast<std::int16_t>(curX_);
            p[1] = static_cast<std::int16_t>(curY_);
            break;
        case KernelOp::GetModeInfo:
            GetModeInfo(c);
            break;
    }
}

// Switches to a mode and resets the drawing state that depends on it. A number outside the table
// selects the default graphics mode. The write mode and text background are not reset here and
// carry over.
void KernelImpl::SetMode(int mode) {
    if (mode < 0 || mode >= kModeCount)
        mode = kDefaultGraphicsMode;
    // Raised before the text mode branch, so that leaving graphics is noticed too.
    ++revision_;
    if (mode == kTextModeIndex) {
        textMode_ = true;  // the drawing state and video memory stay as they were
        return;
    }
    const VideoMode& m = ModeAt(mode);
    mode_ = mode;
    modeClass_ = m.modeClass;
    width_ = m.width;
    height_ = m.height;
    bpl_ = m.bytesPerLine;
    // Height, bytes per line and layout must all be in place before SetPages below, because PageOf
    // builds the windows from them.
    layout_ = LayoutOfClass(modeClass_);
    textMode_ = false;

    // Setting a mode clears video memory, so a pointer shown before is gone with it.
    vram_.Clear();
    pointer_.Forget(m.pointerX, m.pointerY);

    const auto& attributes = AttributeRegisters(modeClass_);
    std::copy_n(attributes.begin(), 16, paletteCopy_.begin());
    // In a Bios mode the shown colours are the standard ones rather than those worked out from the
    // registers. paletteCopy_ holds the register bytes either way, and GetPaletteEntry answers
    // from it.
    if (m.adapter.setting == ModeSetting::Bios) {
        shownColours_ = StandardColours();
    } else {
        for (std::size_t i = 0; i < 16; ++i)
            shownColours_[i] = ColourOfPaletteByte(paletteCopy_[i]);
    }
    // The first sixteen attribute registers are the palette; register 18 is the colour plane
    // enable.
    planeEnable_ = attributes[18] & kAllPlanes;
    planeMask_ = kAllPlanes;

    SetPages(0, 0);
    colour_ = 15;
    dashed_ = false;
    displayStart_ = 0;
    finePan_ = 0;
    // Negative means no split; Touch and Capture both test for it.
    splitLine_ = -1;
    fontHandle_ = tallFontHandle_;
    glyphHeight_ = kTallGlyphHeight;
    softFont_ = false;
}

void KernelImpl::TouchPointerChanges(const PointerChanges& changes) {
    // Both the place the pointer left and the place it now covers count. A length of 0 means
    // nothing changed there, and Touch raises the revision only for ranges on display.
    for (const VideoRange& range : {changes.restored, changes.drawn}) {
        if (range.length > 0)
            Touch(range.start, range.length);
    }
}

// Gives the window of memory a page number stands for. For a number outside the layout the line
// count is rounded down to whole lines: at 80 bytes per line, 65535 / 80 gives 819.
PageWindow KernelImpl::PageOf(int page) const {
    if (page >= 0 && page < layout_.pages) {
        return PageWindow{layout_.starts[static_cast<std::size_t>(page)], height_,
                          layout_.pageWords};
    }
    // A page number the mode does not have: the whole window as one tall page.
    return PageWindow{0, static_cast<int>(kVideoAddressMask) / bpl_, kWholeWindowWords};
}

void KernelImpl::SetPages(int readPage, int writePage) {
    // A visible pointer changes two pages, the one it leaves and the one it joins, so the write
    // page is touched before and after the switch.
    const bool movesPointer = pointer_.Visible();
    if (movesPointer)
        TouchWritePage();
    // The numbers are kept as given, so that SetLineWidth can build the windows again from them.
    readPageNumber_ = readPage;
    writePageNumber_ = writePage;
    read_ = PageOf(readPage);
    write_ = PageOf(writePage);
    // FloodFill indexes these tables by row of the write page, so they need at least that many
    // entries. They only grow.
    if (static_cast<int>(spanLeft_.size()) < write_.lines) {
        spanLeft_.resize(static_cast<std::size_t>(write_.lines));
        spanRight_.resize(static_cast<std::size_t>(write_.lines));
    }
    if (movesPointer)
        TouchWritePage();  // the pointer follows the write page
}

void KernelImpl::ShowPage(int page) {
    if (page < 0 || page > kMaxPageNumber)
        page = 0;
    // Page numbers up to 3 are accepted in every mode, but one beyond the mode's own pages shows
    // memory from address 0. The fine pan stays as PanTo left it.
    displayStart_ = page < layout_.pages ? layout_.starts[static_cast<std::size_t>(page)] : 0;
    ++revision_;
}

// Moves the display to a point measured from the start of the write page, not of the shown one.
// With 80 bytes per line and a page at 0, x = 13 and y = 2 give address 160 + 1 = 161 and a fine
// pan of 5 pixels. The address wraps at the end of the window.
void KernelImpl::PanTo(int x, int y) {
    x = std::max(x, 0);
    y = std::max(y, 0);
    displayStart_ =
        (write_.start + static_cast<std::uint32_t>(y) * static_cast<std::uint32_t>(bpl_) +
         static_cast<std::uint32_t>(x / 8)) &
        kVideoAddressMask;
    finePan_ = x % 8;
    ++revision_;
}

void KernelImpl::SetSplitLine(int line) {
    // The 350-line and 200-line timings count scan lines; the others count pairs of them.
    const bool countsPairs = modeClass_ == 3 || modeClass_ == 5 || modeClass_ == 6;
    // Only nine bits are kept. Where pairs are counted an odd line moves up by one: 401 is stored
    // as 200 and splits at 400. From that line down, Capture shows memory from address 0.
    const int stored = (countsPairs ? line / 2 : line) & kSplitLineBits;
    splitLine_ = countsPairs ? stored * 2 : stored;
    ++revision_;
}

void KernelImpl::SetLineWidth(int words) {
    if (words <= 0)
        return;  // a line of no bytes would leave nothing to address
    // The width comes in 16-bit words, two bytes each. PageOf divides by bpl_, so it must never
    // become 0.
    bpl_ = 2 * words;
    // The page windows depend on the line width: at 100 bytes per line the whole-window page has
    // 655 lines. SetPages also enlarges the span tables to match.
    SetPages(readPageNumber_, writePageNumber_);
    ++revision_;
}

// Index and intensities are masked to their ranges, so entry 17 is entry 1. The byte and its
// colour are stored together, so that GetPaletteEntry reads back what is shown.
void KernelImpl::SetPaletteEntry(const KernelCommand& c) {
    const auto index = static_cast<std::size_t>(c.p[0] & 15);
    const std::uint8_t value = PaletteByte(c.p[1] & 3, c.p[2] & 3, c.p[3] & 3);
    paletteCopy_[index] = value;
    shownColours_[index] = ColourOfPaletteByte(value);
    ++revision_;
}

void KernelImpl::GetPaletteEntry(KernelCommand& c) const {
    const std::uint8_t value = paletteCopy_[static_cast<std::size_t>(c.p[0] & 15)];
    c.p[1] = static_cast<std::int16_t>(Intensity(value, 2, 5));
    c.p[2] = static_cast<std::int16_t>(Intensity(value, 1, 4));
    c.p[3] = static_cast<std::int16_t>(Intensity(value, 0, 3));
}

void KernelImpl::GetModeInfo(KernelCommand& c) const {
    const auto record = ModeRecordBytes(c.count);
    std::uint8_t* bytes = c.ParamBytes();
    std::copy(record.begin(), record.end(), bytes);
    // The count and the handle overwrite bytes of the copied record, so they must be written after
    // the copy.
    bytes[kModeInfoCountByte] = kModeCount;
    for (int i = 0; i < 4; ++i) {
        // The handle goes out low byte first.
        bytes[kModeInfoHandleByte + i] = static_cast<std::uint8_t>(modeNamesHandle_ >> (8 * i));
    }
}

// GraphicsKernel: the public face.

GraphicsKernel::GraphicsKernel() : impl_(std::make_unique<KernelImpl>()) {}
// Defined here, where KernelImpl is a complete type, as unique_ptr needs that to delete it.
GraphicsKernel::~GraphicsKernel() = default;

void GraphicsKernel::Execute(KernelCommand& command) {
    impl_->Execute(command);
}
std::uint64_t GraphicsKernel::Revision() const {
    return impl_->Revision();
}
void GraphicsKernel::Capture(DisplayFrame& frame) const {
    impl_->Capture(frame);
}
const std::array<VideoPlane, 4>& GraphicsKernel::VideoMemory() const {
    return impl_->VideoMemory();
}
// Looks beneath the pointer without lifting it and returns -1 outside the page. Unlike the
// GetPixel command, it ignores the plane enable mask.
int GraphicsKernel::PagePixel(int page, int x, int y) const {
    return impl_->PagePixel(page, x, y);
}
int GraphicsKernel::Width() const {
    return impl_->Width();
}
int GraphicsKernel::Height() const {
    return impl_->Height();
}
DrawingState GraphicsKernel::CurrentDrawingState() const {
    return impl_->CurrentDrawingState();
}

// The kernel does not own the bytes: the caller keeps them alive until it passes the returned
// handle to ReleaseBuffer.
std::uint32_t GraphicsKernel::RegisterBuffer(std::span<std::uint8_t> bytes) {
    return impl_->Buffers().Add(bytes);
}
void GraphicsKernel::ReleaseBuffer(std::uint32_t handle) {
    impl_->Buffers().Remove(handle);
}
std::span<const std::uint8_t> GraphicsKernel::BufferBytes(std::uint32_t handle) const {
    return impl_->Buffers().Readable(handle);
}

}  // namespace vorelin
