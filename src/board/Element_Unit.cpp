// The pieces: placing, moving, facing, sounds and painting.
#include "board/Element_Unit.h"

#include <QFileInfo>
#include <QPaintEvent>
#include <QPainter>

#include <exception>

namespace {
// A piece without any picture still needs a size; this is the size of one cell.
constexpr int kFallbackSize = 32;
} // namespace

TElement::TElement(QWidget* Owner, const QString& TexturePath, int X, int Y, int OffsetX, int OffsetY)
    : QWidget(Owner), FPosX(X), FPosY(Y), FOffsetX(OffsetX), FOffsetY(OffsetY) {
    hide();
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    if (LoadPicture(FTexture, TexturePath)) FTextureImage = FTexture.ToImage();
    placeOnCell();
    show();
}

void TElement::placeOnCell() {
    const int side = FCellSize > 0 ? FCellSize : kFallbackSize;
    // Qt repaints the place the widget leaves and the place it enters, and nothing else.
    setGeometry(FPosX * FCellSize + FOffsetX, FPosY * FCellSize + FOffsetY, side, side);
}

void TElement::SetPosX(int Value) {
    if (Value < 0) return;
    FPosX = Value;
    placeOnCell();
}

void TElement::SetPosY(int Value) {
    if (Value < 0) return;
    FPosY = Value;
    placeOnCell();
}

void TElement::MoveTo(int X, int Y) {
    if (X >= 0) FPosX = X;
    if (Y >= 0) FPosY = Y;
    placeOnCell();
}

bool TElement::LoadPicture(TBitmap& Picture, const QString& Path) {
    if (!QFileInfo::exists(Path)) return false;
    try {
        Picture = TBitmap::LoadFromFile(Path);
    } catch (const std::exception&) {
        // A picture that cannot be read is treated like a missing one: the piece goes without.
        return false;
    }
    FCellSize = Picture.Width();
    return true;
}

void TElement::LoadSound(const QString& Path) { FSound.LoadSound(Path); }

void TElement::playSound(bool Silent) const {
    if (!Silent && FSound.Size() > 0) FSound.Play();
}

void TElement::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    Paint(painter);
}

void TElement::Paint(QPainter& Canvas) {
    if (!FTextureImage.isNull()) Canvas.drawImage(0, 0, FTextureImage);
    if (OnAfterPaint) OnAfterPaint(this);
}

TCratewright::TCratewright(QWidget* Owner, const std::array<QString, 4>& TexturePaths, int X, int Y, int OffsetX,
                           int OffsetY, TColor FrameKeyColour)
    : TElement(Owner, TexturePaths[0], X, Y, OffsetX, OffsetY) {
    for (size_t i = 0; i < TexturePaths.size(); ++i)
        if (LoadPicture(FFrameBitmaps[i], TexturePaths[i]))
            FFrameList[i] = transparentImage(FFrameBitmaps[i], FrameKeyColour);
    // The last frame loaded sets the cell size; take the place that size gives.
    placeOnCell();
}

void TCratewright::SetPosX(int Value) {
    if (Value > FPosX)
        FFacing = 39;
    else if (Value < FPosX)
        FFacing = 37;
    TElement::SetPosX(Value);
    update();
}

void TCratewright::SetPosY(int Value) {
    if (Value > FPosY)
        FFacing = 40;
    else if (Value < FPosY)
        FFacing = 38;
    TElement::SetPosY(Value);
    update();
}

void TCratewright::Place(int X, int Y, uint8_t Facing, bool Silent) {
    FFacing = Facing;
    playSound(Silent);
    MoveTo(X, Y);
    update();
}

void TCratewright::Paint(QPainter& Canvas) {
    // Without a facing (before the first level) no frame is chosen and the worker stays invisible.
    if (FFacing >= 37 && FFacing <= 40) drawFrame(Canvas);
    if (OnAfterPaint) OnAfterPaint(this);
}

void TCratewright::drawFrame(QPainter& Canvas) const {
    const QImage* frame = &FFrameList[static_cast<size_t>(FFacing - 37)];
    if (frame->isNull()) {
        // A missing frame picture: show the worker in any frame that did load rather than lose
        // sight of it.
        for (const QImage& other : FFrameList)
            if (!other.isNull()) {
                frame = &other;
                break;
            }
    }
    if (!frame->isNull()) Canvas.drawImage(0, 0, *frame);
}

TBox::TBox(QWidget* Owner, const QString& TexturePath, int X, int Y, int OffsetX, int OffsetY, TColor KeyColour)
    : TElement(Owner, TexturePath, X, Y, OffsetX, OffsetY), FKeyColor(KeyColour) {
    if (!FTexture.Empty()) FSprite = transparentImage(FTexture, FKeyColor);
}

void TBox::MoveWithSound(int X, int Y, bool Silent) {
    playSound(Silent);
    MoveTo(X, Y);
}

void TBox::Paint(QPainter& Canvas) {
    if (!FSprite.isNull()) Canvas.drawImage(0, 0, FSprite);
}
