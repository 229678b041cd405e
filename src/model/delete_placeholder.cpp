#include "model/commands.h"
// placeholder until the delete command lands
void DeleteCommand() {}
