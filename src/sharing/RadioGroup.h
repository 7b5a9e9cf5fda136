// A framed group of radio buttons, one of which (or none) is chosen, with its caption centred on the frame.
#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

class RadioGroup : public QGroupBox {
    Q_OBJECT
  public:
    RadioGroup(const QString& caption, const QStringList& items, QWidget* parent = nullptr);

    // The index of the chosen item, -1 when none is chosen.
    int itemIndex() const;
    // Chooses the item at index; an index outside the items leaves none chosen.
    void setItemIndex(int index);

    QRadioButton* item(int index) const;
    int count() const;

  private:
    QButtonGroup* m_buttons;
};
