// The checks' fast forms split their work into parts that run on threads
// side by side; each part writes only its own results, which the caller
// then takes in part order, so the findings do not depend on the threads.
#pragma once

#include <cstddef>
#include <functional>

// How many parts `items` of work go into: `parts` when it is above 0 (the
// tests' choice; no more than the items), otherwise `partsPerCore` per
// core but no more than one per `leastPerPart` items; at least one.
int PartCount(size_t items, size_t leastPerPart, int parts = 0, int partsPerCore = 1);

// Runs work(part) for every part from 0 to parts - 1 and returns when all
// have ended. The caller and up to parts - 1 threads, kept for the next
// call, take the parts in turn; if no thread can be started the caller
// runs them all. Not to be called from within a part.
void RunParts(int parts, const std::function<void(int)>& work);

// The first item of `part` when `items` are split into `parts` about equal
// runs (part == parts gives items).
size_t PartStart(size_t items, int parts, int part);
