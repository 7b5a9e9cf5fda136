// A framed group of radio buttons, one of which (or none) is chosen, with its caption centred on the frame.
#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

class TRadioGroup : public QGroupBox {
    Q_OBJECT
  public:
    TRadioGroup(const QString& caption, const QStringList& items, QWidget* parent = nullptr);

    // The index of the chosen item, -1 when none is chosen.
    int ItemIndex() const;
    // Chooses the item at index; an index outside the items leaves none chosen.
    void SetItemIndex(int index);

    QRadioButton* Item(int index) const;
    int Count() const;

  private:
    QButtonGroup* FButtons;
};
