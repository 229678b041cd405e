// The checks' fast forms split their work into parts that run on threads
// side by side; each part writes only its own results, which the caller
// then takes in part order, so the findings do not depend on the threads.
#pragma once

#include <cstddef>
#include <functional>

// How many parts `items` of work go into: one per core (or `parts` when it
// is above 0), no more than one per `leastPerPart` items, and at least one.
int PartCount(size_t items, size_t leastPerPart, int parts = 0);

// Runs work(part) for every part from 0 to parts - 1, parts - 1 of them on
// threads of their own and the last on the caller; a part whose thread
// cannot be started runs on the caller too. Returns when all have ended.
void RunParts(int parts, const std::function<void(int)>& work);

// The first item of `part` when `items` are split into `parts` about equal
// runs (part == parts gives items).
size_t PartStart(size_t items, int parts, int part);
