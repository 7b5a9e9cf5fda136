// The ribbon's buttons: large buttons with a picture over their caption, the quick-access bar's small
// buttons and the caption bar's minimise and close buttons.
#pragma once

#include <QIcon>
#include <QToolButton>

// A large button of a ribbon group. An ampersand in its caption marks the underlined letter, which is
// also the button's accelerator (Alt and the letter) and its key tip.
class RibbonLargeButton : public QToolButton {
    Q_OBJECT
  public:
    static constexpr int kHeight = 66;

    RibbonLargeButton(const QString& name, const QString& caption, const QString& hint,
                      QWidget* parent = nullptr);

    // The large picture is shown; the small one stands in when there is no large one.
    void setLargeImage(const QIcon& icon);
    void setSmallImage(const QIcon& icon);
    QIcon largeImage() const { return m_large; }
    QIcon smallImage() const { return m_small; }
    // The letter that follows the ampersand, upper case; empty when the caption has none.
    QString accelerator() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    // The caption in one or two lines, each line still holding its ampersand.
    QStringList captionLines() const;

    QIcon m_large;
    QIcon m_small;
};

// A button of the quick-access bar: a 16 x 16 picture, or its caption when it is drawn as one.
class RibbonQuickButton : public QToolButton {
    Q_OBJECT
  public:
    RibbonQuickButton(const QString& name, QAction* action, bool captionOnly, QWidget* parent = nullptr);
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

// A button of the caption bar that the ribbon draws: minimise or close.
class CaptionButton : public QToolButton {
    Q_OBJECT
  public:
    enum class Kind { Minimize, Close };
    CaptionButton(Kind kind, QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    Kind m_kind;
};
