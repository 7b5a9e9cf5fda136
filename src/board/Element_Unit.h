// The pieces that move on the playfield: the element base, the worker and the crate.
#pragma once

#include "audio/SoundBuffer.h"
#include "board/Bitmap.h"
#include "board/background_Unit.h"

#include <QImage>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>

// A piece laid over the playfield at the pixel place of its board cell, painting its own picture.
// Pieces know nothing of the board: the map reader and the move rules move them.
class TElement : public QWidget {
    Q_OBJECT
public:
    // The piece belongs to Owner and is shown in its client area; (OffsetX, OffsetY) is the client
    // position of board cell (0, 0).
    TElement(QWidget* Owner, const QString& TexturePath, int X, int Y, int OffsetX, int OffsetY);

    int PosX() const { return FPosX; }
    int PosY() const { return FPosY; }
    // The column and row setters; a negative value leaves that coordinate where it is.
    virtual void SetPosX(int Value);
    virtual void SetPosY(int Value);
    // Sets both coordinates at once, bypassing any facing rule of the worker.
    void MoveTo(int X, int Y);

    // Loads Picture from Path when the file exists and can be read; the cell size becomes the
    // picture's width. Anything else changes nothing and gives false.
    bool LoadPicture(TBitmap& Picture, const QString& Path);
    // Loads the movement sound when the file exists; a missing file changes nothing.
    void LoadSound(const QString& Path);

    int CellSize() const { return FCellSize; }
    const TSoundBuffer& Sound() const { return FSound; }

    // Raised after the piece has painted itself.
    std::function<void(TElement*)> OnAfterPaint;

protected:
    void paintEvent(QPaintEvent* event) override;
    // Paints the piece's picture at its top-left corner.
    virtual void Paint(QPainter& Canvas);
    // Places the widget where its cell is; only the piece's old and new cells are repainted.
    void placeOnCell();
    // Plays the movement sound unless the move is silent.
    void playSound(bool Silent) const;

    int FPosX;
    int FPosY;
    int FCellSize = 0;
    int FOffsetX;
    int FOffsetY;
    TSoundBuffer FSound;
    TBitmap FTexture;

private:
    QImage FTextureImage; // FTexture ready for display
};

// The worker: four facing frames, a facing that follows its movement, and the step sound.
class TCratewright : public TElement {
    Q_OBJECT
public:
    // TexturePaths are the frames facing left, up, right and down; FrameKeyColour is the colour
    // of their transparent pixels.
    TCratewright(QWidget* Owner, const std::array<QString, 4>& TexturePaths, int X, int Y, int OffsetX,
                 int OffsetY, TColor FrameKeyColour);

    void SetPosX(int Value) override;
    void SetPosY(int Value) override;
    // Turns the worker to Facing, plays the step sound unless Silent, then moves it to (X, Y).
    void Place(int X, int Y, uint8_t Facing, bool Silent);

    uint8_t Facing() const { return FFacing; }

protected:
    void Paint(QPainter& Canvas) override;

private:
    void drawFrame(QPainter& Canvas) const;

    uint8_t FFacing = 1; // the arrow key's code; 1 means none, and nothing is drawn
    std::array<TBitmap, 4> FFrameBitmaps;
    std::array<QImage, 4> FFrameList; // the frames with their key colour made transparent
};

// A crate: its picture drawn with a transparent colour, and the push sound.
class TBox : public TElement {
    Q_OBJECT
public:
    TBox(QWidget* Owner, const QString& TexturePath, int X, int Y, int OffsetX, int OffsetY, TColor KeyColour);

    // Plays the push sound unless Silent, then moves the crate to (X, Y).
    void MoveWithSound(int X, int Y, bool Silent);

protected:
    void Paint(QPainter& Canvas) override;

private:
    TColor FKeyColor;
    QImage FSprite; // the picture with its key colour made transparent
};
