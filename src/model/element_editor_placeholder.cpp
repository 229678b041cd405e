#include "model/element_editor.h"
// placeholders until the element editor lands
void EditElement(int) {}
void EditVectorRow(Vector3&, int, int, int, int, int, int&, TerminatingKey&) {}
