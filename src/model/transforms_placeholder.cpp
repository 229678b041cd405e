#include "model/commands.h"
// placeholders until the transform commands land
void EditMajorNode() {}
void TranslateElements() {}
void RotateElements() {}
void MirrorElements() {}
