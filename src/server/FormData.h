// Form bodies as the game and browsers send them: url-encoded fields and multipart form data.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>

// The fields of an application/x-www-form-urlencoded body in the order sent, names and values
// percent-decoded to their bytes ("+" is a blank, as browsers write it; the game encodes its own
// "+" as "%2B"). Throws Exception for a broken percent escape.
QList<QPair<QByteArray, QByteArray>> parseUrlEncodedForm(const QByteArray& body);

// One part of a multipart body.
struct FormPart {
    QByteArray name;
    QByteArray fileName; // empty for a plain field
    QByteArray contentType;
    QByteArray data;
};

// The boundary named by a multipart/form-data content type; empty when it names none.
QByteArray multipartBoundary(const QByteArray& contentType);

// The parts of a multipart body between boundary lines. Throws Exception when the body does not
// have that shape, or holds more than maxParts parts.
QList<FormPart> parseMultipart(const QByteArray& body, const QByteArray& boundary, int maxParts = 8);
