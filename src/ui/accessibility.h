#pragma once

// What screen readers are told of the windows' elements. Qt gives them each widget's role and
// state, and the text of labels, buttons and boxes; an element whose text alone does not say
// what it is (a field box, "<-- Prev", a counter's bare number) gets a name and a description
// here.

#include <QString>

class QObject;
class QWidget;

namespace grhw {

// The editor's windows are plain widgets, which Qt would present as client areas: screen readers
// are to meet them as windows (frames), as they meet other programs' windows. Installs the
// means once for the process; the windows made afterwards have it.
void presentEditorWindowsAsWindows();

// The name a screen reader speaks for `widget` and the description it reads on request.
void describeForScreenReaders(QWidget *widget, const QString &name, const QString &description);

// Tells screen readers that what `object` shows has changed though Qt has not said so (a text
// the widget draws itself): they read its name afresh and announce it. A new accessible name
// (QWidget::setAccessibleName) and a label's new text without one are told by Qt already.
void announceNameChange(QObject *object);

} // namespace grhw
