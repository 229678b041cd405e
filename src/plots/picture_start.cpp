/*
 * Starts graphics for a results picture, or fills in the outcome with the reason, so that the
 * caller can return it as it is.
 */
#include "plots/picture_start.h"

#include "graphics/graphics.h"
#include "viewer/graphics_start.h"

bool OpenPicture(PictureOutcome& failed) {
  if (!OpenGraphics()) {
    failed.End = PictureEnd::GraphicsFailed;
    std::string problem = GraphOpenProblem();
    failed.Message = "Graphics cannot start" + (problem.empty() ? std::string() : ": " + problem) +
                     "; the table is shown.";
    return false;
  }
  GraphSetPixelAspect(1.0L);
  return true;
}
