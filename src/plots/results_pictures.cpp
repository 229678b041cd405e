#include "plots/results_pictures.h"

#include "plots/pattern_view.h"

ResultsPictures PicturesOfResults() {
  ResultsPictures pictures;
  pictures.Pattern = ShowPatternPlots;
  return pictures;
}
