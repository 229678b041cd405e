// "View model." and "View a major element."
#pragma once

struct ViewerState;

// Each runs its view until Esc; false when graphics could not be opened
// (the failure was shown on the text screen and the model is as it was).
// `viewer` is the state of this one view; the caller owns it.
bool ViewModel(ViewerState& viewer);
bool ViewElement(ViewerState& viewer);

// The direction a model is seen from: azimuth and elevation in degrees
// (the start view of "View model." is 30, -30), or one of the axis views
// x, y, z, X, Y, Z of its keys.
struct ModelViewDirection {
  long double Azimuth = 30;
  long double Elevation = -30;
  char Axis = 0;  // 0: the angles above
};
// The angles of an axis view key; false for another character.
bool AxisViewAngles(char axis, long double& azimuth, long double& elevation);
// Opens graphics and draws the model as "View model." first shows it, seen
// from `direction`, without reading a key; false when graphics could not
// open. The caller closes the view (CloseView of viewer.Scene).
// With `fitted` the picture is fitted to the drawing area (F), as the
// pictures the program draws by itself are.
bool DrawModelView(ViewerState& viewer, const ModelViewDirection& direction, bool fitted = false);
