#include "model/commands.h"
#include "model/element_editor.h"
// placeholders until the editing commands land
void DeleteCommand() {}
void EditMajorNode() {}
void TranslateElements() {}
void RotateElements() {}
void MirrorElements() {}
void EditElement(int) {}
void EditVectorRow(Vector3&, int, int, int, int, int, int&, TerminatingKey&) {}
