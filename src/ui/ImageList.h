// The pictures of the ribbon: the two image lists of the bar items and the application button's
// picture, drawn by tools/gen-ribbon-images and compiled into the program.
#pragma once

#include <QIcon>
#include <QObject>
#include <QPixmap>

// A numbered list of pictures of one size. Each picture comes at one, two and three times its
// size, so high-DPI screens get sharp images.
class ImageList : public QObject {
    Q_OBJECT
  public:
    static constexpr int kSmallSize = 16;
    static constexpr int kSmallCount = 20;
    static constexpr int kLargeSize = 32;
    static constexpr int kLargeCount = 15;

    // size: kSmallSize or kLargeSize.
    ImageList(const QString& name, int size, QObject* parent = nullptr);

    int count() const { return static_cast<int>(m_icons.size()); }
    int imageSize() const { return m_size; }
    // The picture at index, or a null icon when there is none.
    QIcon icon(int index) const;

  private:
    int m_size;
    std::vector<QIcon> m_icons;
};

// The picture of the ribbon's application button, kApplicationPictureSize pixels square at the
// given device pixel ratio.
inline constexpr int kApplicationPictureSize = 36;
QPixmap applicationButtonPicture(qreal devicePixelRatio);
