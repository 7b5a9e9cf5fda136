// The pictures of the ribbon: the two image lists of the bar items and the application button's
// picture, drawn by tools/gen-ribbon-images and compiled into the program.
#pragma once

#include <QIcon>
#include <QObject>
#include <QPixmap>

// A numbered list of pictures of one size. Each picture comes at one, two and three times its
// size, so high-DPI screens get sharp images.
class TImageList : public QObject {
    Q_OBJECT
  public:
    static constexpr int kSmallSize = 16;
    static constexpr int kSmallCount = 16;
    static constexpr int kLargeSize = 32;
    static constexpr int kLargeCount = 15;

    // size: kSmallSize or kLargeSize.
    TImageList(const QString& name, int size, QObject* parent = nullptr);

    int Count() const { return static_cast<int>(FIcons.size()); }
    int ImageSize() const { return FSize; }
    // The picture at index, or a null icon when there is none.
    QIcon Icon(int index) const;

  private:
    int FSize;
    std::vector<QIcon> FIcons;
};

// The picture of the ribbon's application button, kApplicationPictureSize pixels square at the
// given device pixel ratio.
inline constexpr int kApplicationPictureSize = 36;
QPixmap applicationButtonPicture(qreal devicePixelRatio);
