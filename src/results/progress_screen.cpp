/*
 * Runs one deck or a frequency sweep while the screen stays alive. Both public functions keep the
 * same order: start the run, draw the frame, poll until the run stops, then collect its results
 * with Finish. The polling loop is shared and works through three callbacks, which check the run,
 * cancel it and refresh its status rows. A false return means that Esc was pressed; after true the
 * caller looks at `done`, which holds what Start left there if the run could not start.
 */
#include <algorithm>
#include <functional>
#include <string>

#include "compute/cluster_place.h"
#include "compute/sweep_run.h"
#include "console/key_help.h"
#include "console/screen.h"
#include "model/store.h"
#include "terminal/console.h"
#include "platform/temporary_directory.h"
#include "results/compute_screens.h"
#include "results/pieces_place.h"
#include "results/screen_rows.h"

namespace {

constexpr int PollMilliseconds = 20;
constexpr int ReadEveryHundredths = 25;  // the output file is read 4 times a second
constexpr int64_t HundredthsPerDay = 8640000;

// The device's clock begins again at midnight, so a reading below `start` gets one day added: from
// 8639900 to 100 is 8640100 - 8639900 = 200, two seconds.
int64_t ElapsedHundredths(int64_t start) {
  int64_t now = ConDevice()->Hundredths();
  if (now < start) now += HundredthsPerDay;  // past midnight
  return now - start;
}

void DrawFrame(const std::string& deckName, const DeckSize& size, long long available) {
  ConClearScreen();
  HeadingRow(1, "Computing with NEC: " + deckName);
  LabelAndValue(3, "Segments:", std::to_string(size.Segments) +
                                    (size.Patches > 0 ? " and " + std::to_string(size.Patches) + " patches" : ""));
  // The need is rounded up and the available memory down: 1048577 bytes show as 2 MB needed but as
  // 1 MB available. A negative `available` leaves the second figure out.
  std::string memory = "about " + std::to_string((size.MatrixBytes() + 1048575) / 1048576) + " MB";
  if (available >= 0) memory += " of " + std::to_string(available / 1048576) + " MB available";
  LabelAndValue(4, "Matrix:", memory);
  KeyHelpRow("KEYS: <Esc> cancel the computation");
}

// Polls `running` until it turns false, keeping the elapsed time and what
// `stage` reads on the screen; false when Esc called `cancel`. `running`
// reads a bounded part of the output at each poll, so keys are seen between
// the parts whatever the output's size.
// The help is shown here rather than by the key reader, which would wait for
// a key after it and hold up the progress.
void ShowProgressKeys() {
  static constexpr KeyHelpLine keys[] = {
      {"Esc", "cancels the computation: nec2c is stopped and nothing is kept"},
      {"other keys", "beep; the computation goes on"},
  };
  KeyHelpScope help("A computation under way", keys);
  ShowKeyHelp();
}

bool PollWithProgress(const std::function<bool()>& running, const std::function<void()>& cancel,
                      const std::function<void()>& stage) {
  const HelpKeysToCaller helpHere;
  const int64_t start = ConDevice()->Hundredths();
  // Starting one interval back makes the first pass call `stage` at once, as 0 - (-25) reaches 25.
  int64_t lastRead = -ReadEveryHundredths;
  while (running()) {
    while (ConKeyPressed()) {
      int key = ConReadKey();
      // An extended key arrives as 0 followed by its code. The second read is needed even when the
      // key only beeps, or the code would be taken for an ordinary key on the next turn.
      if (key == 0) {
        if (ConReadKey() == ExtF1) ShowProgressKeys(); else Beep();
      } else if (key == '?') {
        ShowProgressKeys();
      } else if (key == KeyEsc) {
        cancel();
        return false;
      } else {
        Beep();
      }
    }
    int64_t elapsed = ElapsedHundredths(start);
    if (elapsed - lastRead >= ReadEveryHundredths) {
      lastRead = elapsed;
      stage();
    }
    LabelAndValue(5, "Elapsed:", std::to_string(elapsed / 100) + " s");
    ConDelay(PollMilliseconds);
  }
  return true;
}

}  // namespace

bool RunWithProgress(const std::string& deckText, const std::string& deckName,
                     DeckComputation& done) {
  const long long available = AvailableMemoryBytes();
  NecRun run;
  if (!run.Start(deckText, available, done)) return true;
  DrawFrame(deckName, done.Size, available);
  LabelAndValue(6, "Stage:", "starting");
  bool ended = PollWithProgress(
      [&] {
        run.ReadAppended(OutputBytesPerLook);
        return run.Running();
      },
      [&] { run.Cancel(); },
      [&] {
        // A negative count leaves row 3 as DrawFrame wrote it.
        long long segments = run.Progress().SegmentsUsed();
        if (segments >= 0) LabelAndValue(3, "Segments:", std::to_string(std::max(0LL, segments)));
        LabelAndValue(6, "Stage:", run.Progress().Stage());
      });
  if (!ended) return false;
  done = run.Finish();
  return true;
}

bool RunSweepWithProgress(const std::string& deckText, const SweepRequest& request,
                          const std::string& deckName, DeckComputation& done) {
  const long long available = AvailableMemoryBytes();
  const ClusterPlace place = PlaceOfTheSetting();
  SweepRun run(RunnerOfTheSetting(available));
  // This has to come before Start to be seen during the submission. DrawFrame then clears the
  // screen, which is why row 7 is written again below.
  if (place.Slurm) {
    // Submitting the array takes a moment; say what is going on.
    LabelAndValue(7, "Cluster:", "submitting the pieces to " + ClusterPlaceWords(place) + " ...");
  }
  if (!run.Start(deckText, request, 0, available, done)) return true;
  DrawFrame(deckName, run.Size(), available);
  const std::string runs = " in " + std::to_string(run.Pieces()) + (run.Pieces() > 1 ? " runs" : " run");
  LabelAndValue(6, "Stage:", "0 of " + std::to_string(run.Steps()) + " frequencies" + runs);
  if (place.Slurm) LabelAndValue(7, "Cluster:", ClusterPlaceWords(place) + ", submitted");
  bool ended = PollWithProgress([&] { return run.Running(); }, [&] { run.Cancel(); },
                                [&] {
                                  const PieceProgress progress = run.Progress();
                                  // The count is capped at the number of steps, so the row never
                                  // claims more frequencies than were asked for.
                                  LabelAndValue(6, "Stage:", std::to_string(std::min(run.Steps(), progress.Computations)) +
                                                                 " of " + std::to_string(run.Steps()) +
                                                                 " frequencies" + runs);
                                  // A negative Waiting leaves row 7 alone, so the three counts
                                  // appear only when the runner reports them.
                                  if (progress.Waiting >= 0) {
                                    LabelAndValue(7, "Cluster:",
                                                  std::to_string(progress.Waiting) + " pending, " +
                                                      std::to_string(progress.Computing) + " running, " +
                                                      std::to_string(progress.PiecesDone) + " done");
                                  }
                                });
  if (!ended) return false;
  done = run.Finish();
  return true;
}
