// "Create input file for NEC."
#pragma once

void CreateNecFile();
