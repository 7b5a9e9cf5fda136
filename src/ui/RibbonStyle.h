// Painting helpers shared by the ribbon's widgets: the scheme a widget is drawn in, button faces and
// the small marks of the caption bar.
#pragma once

#include "ui/ColorScheme.h"

#include <QRectF>

class QPainter;
class QWidget;

// The property that a ribbon or a status bar carries with the name of its colour scheme.
inline constexpr const char* kSchemeProperty = "colorScheme";

// The scheme of the nearest widget, w itself or one of its parents, that carries a scheme name;
// "Blue" when none does.
const ColorScheme& schemeOf(const QWidget* w);

// The face of a ribbon button: nothing while idle, a soft glow under the mouse, a deeper one when
// pressed or checked.
void paintButtonFace(QPainter& p, const QRectF& rect, const ColorScheme& s, bool hot, bool down);

// A six-armed snowflake of the given radius, drawn in the pen's colour.
void paintSnowflake(QPainter& p, const QPointF& centre, double radius);
