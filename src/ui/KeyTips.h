// The ribbon's key tips: pressing and releasing Alt shows a letter beside each item; typing a letter
// clicks its button or puts the keyboard focus into its edit item. Esc, a click or Alt again hide them.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <vector>

class TKeyTips : public QWidget {
    Q_OBJECT
  public:
    // The tips are drawn over ribbon; the keys are watched in ribbon's window.
    explicit TKeyTips(QWidget* ribbon);
    ~TKeyTips() override;

    // Gives item the key tip tip (a letter or a digit); an empty tip takes it away.
    void SetKeyTip(QWidget* item, const QString& tip);
    QString KeyTip(const QWidget* item) const;
    // The item whose tip is tip, or nullptr.
    QWidget* ItemOf(const QString& tip) const;

    bool TipsShown() const { return isVisible(); }
    void ShowTips();
    void HideTips();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    struct Tip {
        QPointer<QWidget> Item;
        QString Text;
    };
    // Handles a key while the tips show; every key is taken.
    void tipKey(int key, const QString& text);
    static void activate(QWidget* item);
    QRect badgeRect(const Tip& tip) const;

    std::vector<Tip> FTips;
    bool FAltAlone = false;
};
