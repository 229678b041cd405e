// The variables of an optimisation applied to the model in the store.
#pragma once

#include <string>
#include <vector>

#include "model/store.h"
#include "optimiser/optimisation.h"

// The model's major nodes: every distinct node position, in the order met
// going through the elements and their nodes from element 0, node 0.
std::vector<Vector3> MajorNodes(const ModelStore& model);

// The variable's value in `model`: the node's coordinate, the factor 1,
// the offset 0, the radius at node 0.
long double StartValue(const Variable& variable, const ModelStore& model);
// Why the variable does not fit the model or its own bounds ("" when it
// does): an element or node the model lacks, a wire needed, bounds that
// do not hold the start value.
std::string VariableProblem(const Variable& variable, const ModelStore& model);

// Makes the store `start` with the variables at `values`, every changed
// element segmented again as the program segments it. False, with the
// reason, when an element cannot be segmented so.
bool ApplyVariables(const ModelStore& start, const std::vector<Variable>& variables,
                    const std::vector<long double>& values, std::string& problem);
