// The framebuffer as a palette PNG image.
#pragma once

#include <string>

#include "graphics/graphics.h"

std::string EncodeFramebufferPng(const Framebuffer& frame);
// Rows `top` to `top + height - 1` only (inside the framebuffer).
std::string EncodeFramebufferRowsPng(const Framebuffer& frame, int top, int height);
// Writes the next numbered snapshot ("frame-000001.png", ...) into
// `directory`, creating it when missing; false when it cannot be written.
bool WriteSnapshot(const Framebuffer& frame, const std::string& directory);
// Empty when `directory` exists and a file can be made in it (a trial file
// is made and removed); otherwise the system's reason.
std::string SnapshotDirectoryProblem(const std::string& directory);
