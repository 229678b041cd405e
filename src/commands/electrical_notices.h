// The loads and lines that follow an edit of the elements, with what the
// user is told about them.
#pragma once

// Deletes element n; its loads and lines go with it, and the user is told
// how many there were.
void DeleteElementAndTell(int n);
// Keeps the loads and lines at their points after a re-segmentation and
// tells the user about those that moved or went.
void FollowSegmentationAndTell();
