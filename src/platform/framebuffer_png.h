// The framebuffer as a palette PNG image.
#pragma once

#include <string>

#include "platform/graphics.h"

std::string EncodeFramebufferPng(const Framebuffer& frame);
// Writes the next numbered snapshot ("frame-000001.png", ...) into
// `directory`, creating it when missing; false when it cannot be written.
bool WriteSnapshot(const Framebuffer& frame, const std::string& directory);
