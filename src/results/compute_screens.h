// Computing a deck on the screen: the progress screen while nec2c runs
// (Esc cancels), then the results screen; faults are told in plain words.
#pragma once

#include <string>
#include <vector>

#include "compute/nec_run.h"
#include "compute/sweep.h"

enum class ComputeOutcome {
  Shown,      // the results were shown
  Failed,     // the deck could not be computed (the user has been told)
  Cancelled,  // Esc during the computation
  Optimised,  // the results were shown and the optimiser changed the model
};

// How a picture of the results ended.
enum class PictureEnd {
  Closed,          // Esc
  TableAsked,      // the user asked for the numbers as a table
  GraphicsFailed,  // graphics could not start: Message says so
  SmithAsked,      // the sweep's Smith chart
  TouchstoneAsked,  // the sweep's Touchstone file beside the deck
};
struct PictureOutcome {
  PictureEnd End = PictureEnd::Closed;
  std::string Message;
};

// The pictures the results screen's keys open, drawn by a higher layer;
// a key whose picture is missing is not offered.
struct ResultsPictures {
  PictureOutcome (*Pattern)(const NecResults& results, size_t computation,
                            const std::string& deckName) = nullptr;
  // The currents of a computation on the wire frame.
  PictureOutcome (*Currents)(const NecResults& results, size_t computation,
                             const std::string& deckName) = nullptr;
  // The plot of a sweep (VSWR, R and X against frequency).
  PictureOutcome (*Sweep)(const NecResults& sweep, const std::string& deckName) = nullptr;
  // The sweep's impedance on a Smith chart normalised to the reference.
  PictureOutcome (*Smith)(const NecResults& sweep, const std::string& deckName) = nullptr;
  // The optimiser on the model the deck was written from (the deck's text,
  // the frequency shown): true when it changed the model; `message` for row
  // 24 when it could not start.
  bool (*Optimise)(const std::string& deckText, const std::string& deckName, double mhz,
                   std::string& message) = nullptr;
};

// Computes the deck file at `deckPath` and shows its results.
ComputeOutcome ComputeDeckFile(const std::string& deckPath, const ResultsPictures& pictures = {});
// Lets the user choose a *.nec deck in the NEC directory, then computes it;
// Cancelled when no deck was chosen.
ComputeOutcome ComputeChosenDeck(const ResultsPictures& pictures = {});

// The progress screen around one run: true with `done` filled when nec2c
// ended (with results or an error), false when Esc cancelled it.
bool RunWithProgress(const std::string& deckText, const std::string& deckName,
                     DeckComputation& done);
// The progress screen around a sweep's pool of runs, as RunWithProgress.
bool RunSweepWithProgress(const std::string& deckText, const SweepRequest& request,
                          const std::string& deckName, DeckComputation& done);
// What the results screen tells beside the results: the deck's card-order
// warnings, and nec2c's error when it stopped after the computations shown.
struct ResultsNotes {
  std::vector<std::string> Warnings;
  std::string Stopped;
};

// The results screen of a complete run, until Esc. R changes the
// reference impedance (kept in Shell.ReferenceOhms); P opens the pattern
// plots, C the currents on the wire frame, W asks for a sweep of `deckText` (offered when it is given;
// `deckPath` is where the deck lies, beside which its Touchstone file goes), O the optimiser (with
// the deck's text); true when the optimiser changed the model (the screen then ends).
bool ShowResultsScreen(const NecResults& results, const std::string& deckName,
                       const ResultsPictures& pictures = {}, const std::string& deckText = "",
                       const ResultsNotes& notes = {}, const std::string& deckPath = "");
// The numbers of a sweep, a page of rows at a time, until Esc; `message`
// (when given) stands on row 24 of the first page. E writes the Touchstone
// file beside the deck at `deckPath` (offered when it is given).
void ShowSweepTable(const NecResults& sweep, const std::string& deckName,
                    const std::string& message = "", const std::string& deckPath = "");
