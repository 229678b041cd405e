#include "nec/create_nec_file.h"
// placeholder until the deck writer lands
void CreateNecFile() {}
