// Loading the ribbon's pictures from the program's resources.
#include "ui/ImageList.h"

#include <QString>

// The pictures live in a static library, whose resources are only registered when asked for. The
// registration must be declared outside any namespace.
static int initRibbonPictures() {
    Q_INIT_RESOURCE(RibbonImages);
    return 0;
}

namespace {
void registerPictures() {
    static const int registered = initRibbonPictures();
    (void)registered;
}

const char* const kScales[] = {"", "@2x", "@3x"};
} // namespace

ImageList::ImageList(const QString& name, int size, QObject* parent) : QObject(parent), m_size(size) {
    registerPictures();
    setObjectName(name);
    const bool small = size == kSmallSize;
    const int count = small ? kSmallCount : kLargeCount;
    const QString folder =
        small ? QStringLiteral(":/images/ribbon/small/") : QStringLiteral(":/images/ribbon/large/");
    for (int i = 0; i < count; ++i) {
        QIcon icon;
        for (int scale = 0; scale < 3; ++scale)
            icon.addFile(folder +
                             QStringLiteral("%1%2.png").arg(i, 2, 10, QLatin1Char('0')).arg(kScales[scale]),
                         QSize(size, size) * (scale + 1));
        m_icons.push_back(icon);
    }
}

QIcon ImageList::icon(int index) const {
    if (index < 0 || index >= count()) return {};
    return m_icons[static_cast<size_t>(index)];
}

QPixmap applicationButtonPicture(qreal devicePixelRatio) {
    registerPictures();
    const int scale = devicePixelRatio > 2.0 ? 3 : devicePixelRatio > 1.0 ? 2 : 1;
    QPixmap picture(QStringLiteral(":/images/ribbon/app%1.png").arg(kScales[scale - 1]));
    picture.setDevicePixelRatio(scale);
    return picture;
}
