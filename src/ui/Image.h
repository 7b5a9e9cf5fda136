// The playfield component: shows the 1024 x 640 surface picture whose pixels the game writes directly.
#pragma once

#include <QImage>
#include <QWidget>

class TImage : public QWidget {
    Q_OBJECT
public:
    explicit TImage(QWidget* parent = nullptr);

    // The surface shown. Its pixel memory is written directly by the map reader; call update()
    // (or repaintCell) after writing.
    QImage Picture;

protected:
    void paintEvent(QPaintEvent* event) override;
};
