// The ribbon's key tips: pressing and releasing Alt shows a letter beside each item; typing a letter
// clicks its button or puts the keyboard focus into its edit item. Esc, a click or Alt again hide them.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <vector>

class KeyTips : public QWidget {
    Q_OBJECT
  public:
    // The tips are drawn over ribbon; the keys are watched in ribbon's window.
    explicit KeyTips(QWidget* ribbon);
    ~KeyTips() override;

    // Gives item the key tip tip (a letter or a digit); an empty tip takes it away.
    void setKeyTip(QWidget* item, const QString& tip);
    QString keyTip(const QWidget* item) const;
    // The item whose tip is tip, or nullptr.
    QWidget* itemOf(const QString& tip) const;

    bool tipsShown() const { return isVisible(); }
    void showTips();
    void hideTips();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    struct Tip {
        QPointer<QWidget> item;
        QString text;
    };
    // Handles a key while the tips show; every key is taken.
    void tipKey(int key, const QString& text);
    static void activate(QWidget* item);
    QRect badgeRect(const Tip& tip) const;

    std::vector<Tip> m_tips;
    bool m_altAlone = false;
};
