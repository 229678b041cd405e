// The pictures the results screen opens, for the commands that compute.
#pragma once

#include "results/compute_screens.h"

ResultsPictures PicturesOfResults();
