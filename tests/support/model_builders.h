// Small helpers that put segmented elements straight into the model store.
#pragma once

#include <initializer_list>
#include <ostream>

#include "model/store.h"
#include "tests/support/test_models.h"

// Appends a wire element of radius 0.001 from a to b, its wire vector set,
// and segments it; returns its number.
int AddWire(const Vector3& a, const Vector3& b);
// Appends `count` wires, wire i from (i, 0, 0) to (i, 1, 0).
void AddWires(int count);

// True when a node of element e is exactly p.
bool HoldsNode(int e, const Vector3& p);
bool SameVector(const Vector3& a, const Vector3& b);
bool SameChords(const ChordTable& a, const ChordTable& b);
// Same node count, start corner, subdivisions, spans, nodes, plate axes (for
// a plate) and chord tables, value for value.
bool SameSegmentedElement(int a, int b);
// Largest coordinate difference between two points.
float Distance(const Vector3& a, const Vector3& b);
std::ostream& operator<<(std::ostream& os, const Vector3& v);
