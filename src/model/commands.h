// Main-menu commands that edit the model.
#pragma once

void DeleteCommand();
void EditMajorNode();
void TranslateElements();
void RotateElements();
void MirrorElements();
