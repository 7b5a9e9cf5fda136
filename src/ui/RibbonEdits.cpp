// Behaviour and painting of the ribbon's edit items.
#include "ui/RibbonEdits.h"

#include "ui/RibbonStyle.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScopedValueRollback>
#include <QStyleOptionSlider>

namespace {
// Grey that replaces the scheme's colours for a combo box whose editor is disabled, and for the
// fill and thumb of a disabled slider.
const QColor kGreyedText(140, 140, 140);
// Serves as both the tick spacing and the page step, so PageUp or PageDown moves the thumb by
// exactly one tick.
constexpr int kTickInterval = 6000;
} // namespace

void applyEditColors(QWidget* editor, const ColorScheme& s) {
    bool greyed = false;
    // Only a RibbonComboBox looks at editorEnabled(); any other editor always gets the scheme's
    // edit text colour.
    if (const auto* combo = qobject_cast<const RibbonComboBox*>(editor)) greyed = !combo->editorEnabled();
    const QColor text = greyed ? kGreyedText : s.editText;
    QPalette pal = editor->palette();
    pal.setColor(QPalette::Base, s.editFace);
    pal.setColor(QPalette::Button, s.editFace);
    // The platform style draws the frames of edits a little darker than the window colour.
    pal.setColor(QPalette::Window, s.groupFace);
    // Only the Active and Inactive groups get the text colour, so a disabled editor keeps the
    // Disabled text colours its palette already had.
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(group, QPalette::Text, text);
        pal.setColor(group, QPalette::ButtonText, text);
        pal.setColor(group, QPalette::WindowText, text);
        // A list's value that is none of its entries is shown like any other value.
        pal.setColor(group, QPalette::PlaceholderText, text);
    }
    pal.setColor(QPalette::Highlight, s.accent);
    pal.setColor(QPalette::HighlightedText, Qt::white);
    // setEditorEnabled() calls this again, so switching the editor on or off recolours the text at
    // once.
    editor->setPalette(pal);
}

// ---------------------------------------------------------------------------------------------
// Slider

RibbonSlider::RibbonSlider(const QString& name, QWidget* parent) : QSlider(Qt::Horizontal, parent) {
    setObjectName(name);
    setRange(0, 65535);
    setTickInterval(kTickInterval);
    setTickPosition(QSlider::TicksBelow);
    // Arrow keys step by 1000, a finer step than the 6000 of a page or tick.
    setSingleStep(1000);
    setPageStep(kTickInterval);
    // The painting below uses fixed coordinates inside this 22-pixel height: the thumb spans y 2.5
    // to 15 and the ticks y 15.5 to 19.5.
    setFixedSize(kWidth, 22);
    // Ribbon items are reached with the mouse or their key tip, never with Tab.
    setFocusPolicy(Qt::ClickFocus);
    // Any value change marks the slider as having a value, including one from setValueFromCode().
    // Only changes made outside it emit changed(). QSlider emits valueChanged only when the value
    // really differs, so setting the current value raises nothing.
    connect(this, &QSlider::valueChanged, this, [this] {
        m_hasValue = true;
        if (!m_settingFromCode) emit changed(this);
    });
}

void RibbonSlider::setValueFromCode(int value) {
    m_hasValue = true;
    // The rollback puts the flag back to false on return, so only the valueChanged that setValue()
    // emits synchronously is treated as coming from code.
    const QScopedValueRollback<bool> fromCode(m_settingFromCode, true);
    setValue(value);
}

// Makes a click on the track jump to that point. For example, a groove at x 0 that is 100 wide
// with a 9-pixel handle gives a span of 91. A click at x 50 gives position 50 - 0 - 4 = 46, which
// maps to about 65535 × 46 / 91 ≈ 33128.
void RibbonSlider::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        QStyleOptionSlider opt;
        initStyleOption(&opt);
        const QRect handle = style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, this);
        // A press on the handle itself is not moved, so grabbing the thumb off-centre does not
        // make it jump.
        if (!handle.contains(event->position().toPoint())) {
            const QRect groove =
                style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderGroove, this);
            const int span = groove.width() - handle.width();
            const int position = event->position().toPoint().x() - groove.left() - handle.width() / 2;
            setValue(QStyle::sliderValueFromPosition(minimum(), maximum(), position, span));
        }
    }
    // With the thumb now under the mouse, the press goes on as a drag.
    QSlider::mousePressEvent(event);
}

void RibbonSlider::focusInEvent(QFocusEvent* event) {
    QSlider::focusInEvent(event);
    // With ClickFocus, this follows a click or an explicit setFocus(). The ribbon treats it as a
    // use of the item.
    emit entered(this);
}

// Draws the whole slider itself without calling QSlider's painting. It still asks the style for
// the groove and handle rectangles, so the drawing agrees with the hit-testing in
// mousePressEvent().
void RibbonSlider::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme& s = schemeOf(this);
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    const QRect groove = style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderGroove, this);
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, this);
    const int span = groove.width() - handle.width();
    // The x of the handle's centre at the minimum. Adding sliderPositionFromValue(), which runs
    // 0..span, gives the centre for any value: at 0 that is left, at 65535 it is left + span.
    const double left = groove.left() + handle.width() / 2.0;
    const double trackY = 8;

    // The ticks below the track.
    p.setPen(QPen(s.captionText.lighter(130), 1));
    // With the range 0..65535 this draws 11 ticks, at 0, 6000 … 60000. The next step, 66000, is
    // past the maximum.
    for (int v = minimum(); v <= maximum(); v += tickInterval()) {
        // The extra 0.5 puts each 1-pixel line on a pixel centre, so antialiasing keeps it sharp
        // instead of spreading it over two columns.
        const double x = left + QStyle::sliderPositionFromValue(minimum(), maximum(), v, span) + 0.5;
        p.drawLine(QPointF(x, 15.5), QPointF(x, 19.5));
    }

    // The track, filled in the accent colour up to the thumb.
    const QRectF track(left - 2, trackY - 2, span + 4, 4);
    p.setPen(QPen(s.editBorder, 1));
    p.setBrush(s.editFace);
    p.drawRoundedRect(track, 2, 2);
    const double thumbX = left + QStyle::sliderPositionFromValue(minimum(), maximum(), value(), span);
    p.setPen(Qt::NoPen);
    p.setBrush(isEnabled() ? s.accent.lighter(125) : kGreyedText);
    // The fill runs from just inside the track's left end to the thumb centre. At value 0, thumbX
    // is left and track.left() is left - 2, so the fill is 1 pixel wide.
    p.drawRoundedRect(QRectF(track.left() + 1, track.top() + 1, thumbX - track.left() - 1, 2), 1, 1);

    // The thumb: a small shield pointing at the ticks.
    QPainterPath thumb;
    const double w = 9;
    // The thumb has a flat top at y 2.5 and straight sides down to y 11. It ends in a point at y
    // 15, just above where the ticks start.
    thumb.moveTo(thumbX - w / 2, 2.5);
    thumb.lineTo(thumbX + w / 2, 2.5);
    thumb.lineTo(thumbX + w / 2, 11);
    thumb.lineTo(thumbX, 15);
    thumb.lineTo(thumbX - w / 2, 11);
    thumb.closeSubpath();
    QLinearGradient face(0, 2, 0, 15);
    const QColor accent = isEnabled() ? s.accent : kGreyedText;
    // The face turns lighter while the slider has focus or is being dragged.
    face.setColorAt(0, accent.lighter(hasFocus() || isSliderDown() ? 170 : 150));
    face.setColorAt(1, accent);
    p.setPen(QPen(accent.darker(140), 1));
    p.setBrush(face);
    p.drawPath(thumb);
}

// ---------------------------------------------------------------------------------------------
// Drop-down list

RibbonComboBox::RibbonComboBox(const QString& name, bool acceptsTypedText, QWidget* parent)
    : QComboBox(parent), m_editor(new QObject(this)) {
    setObjectName(name);
    // m_editor is a plain child QObject. It only serves as the identity sent with valueEdited, and
    // fromSource() maps it back to this list through its parent.
    m_editor->setObjectName(name + QStringLiteral("Editor"));
    setEditable(acceptsTypedText);
    // A typed value becomes the list's value but is never added to its entries.
    setInsertPolicy(QComboBox::NoInsert);
    setFixedWidth(kWidth);
    setFocusPolicy(Qt::ClickFocus);
    // activated is raised only by the player's choice, not by setCurrentIndex(). Values set from
    // code therefore never reach postValue().
    connect(this, &QComboBox::activated, this, [this](int index) { postValue(itemText(index)); });
    if (acceptsTypedText)
        connect(lineEdit(), &QLineEdit::editingFinished, this, [this] { postValue(lineEdit()->text()); });
}

void RibbonComboBox::postValue(const QString& value) {
    // Choosing the entry that is already the value, or leaving the edit unchanged, raises nothing.
    if (value == m_value) return;
    m_value = value;
    emit valueEdited(m_editor);
}

void RibbonComboBox::setValue(const QString& value) {
    m_value = value;
    // The match is exact and case-sensitive, unlike entryIndex(). With entries "A" and "B", the
    // value "a" finds index -1.
    const int index = findText(value, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (isEditable()) {
        setCurrentIndex(index);
        // Index -1 clears the selection. The value is then written into the edit so it still
        // shows.
        if (index < 0) setEditText(value);
    } else {
        // A non-editable combo box shows its placeholder when no entry is current. The placeholder
        // therefore displays a value that is no entry, and applyEditColors() gives it the normal
        // text colour.
        setPlaceholderText(value);
        setCurrentIndex(index);
    }
}

QStringList RibbonComboBox::entries() const {
    QStringList items;
    for (int i = 0; i < count(); ++i)
        items << itemText(i);
    return items;
}

// For a non-editable list, clear() leaves no current entry, so the placeholder set by the last
// setValue() shows the value.
void RibbonComboBox::clearEntries() {
    clear();
    // Without entries the value is still shown.
    if (isEditable()) setEditText(m_value);
}

void RibbonComboBox::addEntry(const QString& text) {
    addItem(text);
    // A first entry becomes the current one by itself; the value shown stays the list's value.
    setValue(m_value);
}

// Returns the first match ignoring case, so with "Line" and "LINE" both present, "line" gives 0.
int RibbonComboBox::entryIndex(const QString& text) const {
    for (int i = 0; i < count(); ++i)
        if (itemText(i).compare(text, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

void RibbonComboBox::setEditorEnabled(bool enabled) {
    // The flag is stored before recolouring, because applyEditColors() reads it through
    // editorEnabled().
    m_editorEnabled = enabled;
    applyEditColors(this, schemeOf(this));
}

// Accepts the list itself or its editor. A null source, a parentless object or any other object
// gives nullptr.
RibbonComboBox* RibbonComboBox::fromSource(QObject* source) {
    if (auto* combo = qobject_cast<RibbonComboBox*>(source)) return combo;
    if (source == nullptr) return nullptr;
    auto* owner = qobject_cast<RibbonComboBox*>(source->parent());
    return owner != nullptr && owner->editor() == source ? owner : nullptr;
}

void RibbonComboBox::focusInEvent(QFocusEvent* event) {
    QComboBox::focusInEvent(event);
    emit entered(this);
}

// ---------------------------------------------------------------------------------------------
// Validated edit

RibbonMaskEdit::RibbonMaskEdit(const QString& name, QValidator* validator, QWidget* parent)
    : QLineEdit(parent) {
    setObjectName(name);
    // The line edit does not own its validator; the validator lives as long as the edit.
    validator->setParent(this);
    setValidator(validator);
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
        // textEdited comes only from typing, not from setText(). A text the validator finds only
        // intermediate stays in the edit but is not posted.
        if (hasAcceptableInput() && text != m_value) {
            m_value = text;
            emit valueEdited(this);
        }
    });
}

void RibbonMaskEdit::setValue(const QString& value) {
    m_value = value;
    // setText() raises no textEdited, so a value set from code is taken as posted without emitting
    // valueEdited.
    setText(value);
}

void RibbonMaskEdit::focusOutEvent(QFocusEvent* event) {
    // A text the validator does not accept, left behind when the focus goes, is replaced by the
    // last posted value. An acceptable text has already been posted by then.
    if (!hasAcceptableInput() && text() != m_value) setText(m_value);
    QLineEdit::focusOutEvent(event);
}
