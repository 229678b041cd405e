#include "viewer/views.h"
// placeholders until the viewer lands
void ViewModel() {}
void ViewElement() {}
