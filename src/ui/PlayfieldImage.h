// The playfield component: shows the 1024 x 640 surface picture whose pixels the game writes directly.
#pragma once

#include <QImage>
#include <QWidget>

class PlayfieldImage : public QWidget {
    Q_OBJECT
  public:
    explicit PlayfieldImage(QWidget* parent = nullptr);

    // The surface shown.
    const QImage& picture() const { return m_picture; }
    void setPicture(const QImage& picture);

  signals:
    // A mouse button went down on the playfield or on a piece over it (the pieces let clicks through).
    void pressed();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    QImage m_picture;
};
