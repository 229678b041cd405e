// Sweeps computed as job arrays of a private one-node Slurm, against one
// nec2c run of the whole sweep; cancelling, a task killed on the cluster,
// and the messages when Slurm is missing or cannot be reached.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <thread>

#include "compute/cluster_place.h"
#include "compute/nec_run.h"
#include "compute/slurm_runner.h"
#include "compute/sweep.h"
#include "compute/sweep_run.h"
#include "tests/support/same_results.h"
#include "tests/support/slurm_cluster.h"

namespace {

// The sweep functions put an FR card of their own in place of this single step at 28 MHz; the wire
// and its source at segment 11, the middle of 21, stay.
const char* const Dipole =
    "CM A half-wave dipole for 28 MHz\n"
    "CE\n"
    "GW 1 21 0 -2.5 10 0 2.5 10 0.001\n"
    "GE 0\n"
    "EX 0 1 11 0 1 0\n"
    "FR 0 1 0 0 28 0\n"
    "XQ\n"
    "EN\n";

ClusterPlace OnCluster(const SlurmCluster& cluster) {
  ClusterPlace place;
  place.Slurm = true;
  place.JobDirectory = cluster.JobDirectory();
  return place;
}

// A job directory holds nothing once a run is over.
bool EmptyDirectory(const std::string& path) {
  std::string listing;
  std::vector<std::string> names;
  if (DIR* dir = opendir(path.c_str())) {
    // readdir gives "." and ".." too, so without the filter below no directory would count as
    // empty. A path that opendir cannot open gives true, since names then stays empty.
    while (dirent* entry = readdir(dir)) {
      std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
  }
  return names.empty();
}

// nec2c that waits before it computes, so that a test can act on a task
// while it runs (or another script in nec2c's place); put first in PATH,
// which the tasks inherit.
class SlowEngine {
 public:
  // Both scripts used here end by running nec2c under its full path: by name alone the shell would
  // find the script again, as its directory is now first in PATH.
  explicit SlowEngine(const std::string& directory, const std::string& name = "slow",
                      const std::string& script = "sleep 3\nexec /usr/bin/nec2c \"$@\"\n")
      : directory_(directory + "/" + name) {
    mkdir(directory_.c_str(), 0755);
    const std::string path = directory_ + "/nec2c";
    // The unnamed stream closes at the end of this statement, so the script is written out before
    // anything can run it. It is created without execute permission, which the chmod adds.
    std::ofstream(path) << "#!/bin/sh\n" << script;
    chmod(path.c_str(), 0755);
    oldPath_ = std::getenv("PATH");
    setenv("PATH", (directory_ + ":" + oldPath_).c_str(), 1);
  }
  // Objects have to end in reverse order of their making, as they do in one scope: a second one
  // keeps the first one's PATH and puts that back.
  ~SlowEngine() { setenv("PATH", oldPath_.c_str(), 1); }

 private:
  std::string directory_;
  std::string oldPath_;
};

// Looks are 50 ms apart, so 20 seconds give 400 looks and a last one after the final sleep. The
// time the condition itself takes, such as a queue query, comes on top.
bool WaitUntil(const std::function<bool()>& condition, int seconds) {
  for (int look = 0; look < seconds * 20; ++look) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return condition();
}

}  // namespace

TEST(SlurmRunner, AClusterSweepEqualsOneRunOfTheWholeSweepAndCancelsCleanly) {
  SlurmCluster cluster;
  ASSERT_TRUE(cluster.Started()) << cluster.Problem();
  const SweepRequest request{26, 30, 9};
  DeckComputation single = ComputeDeckText(SweepPieceDeck(Dipole, request, 0, request.Steps));
  ASSERT_EQ(single.Fault, RunFault::None) << single.Message;

  auto runner = std::make_unique<SlurmPieceRunner>(OnCluster(cluster));
  SlurmPieceRunner* slurm = runner.get();
  SweepRun run(std::move(runner));
  DeckComputation failure;
  ASSERT_TRUE(run.Start(Dipole, request, 0, -1, failure)) << failure.Message;
  EXPECT_EQ(slurm->Jobs().size(), 1u);
  while (run.Running()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  DeckComputation swept = run.Finish();
  ASSERT_EQ(swept.Fault, RunFault::None) << swept.Message;
  // SweepRun gives the steps their requested frequencies, while single holds those nec2c printed.
  // At multiples of 0.5 MHz the two are equal, so single needs no adjusting here.
  ExpectSameResults(swept.Results, single.Results, "through Slurm");
  EXPECT_EQ(SweepReport(swept.Results, 50), SweepReport(single.Results, 50));
  EXPECT_TRUE(EmptyDirectory(cluster.JobDirectory()));

  // Cancelled mid-run (Esc on the progress screen): no job is left in the
  // queue and no job directory on the shared file system.
  SlowEngine slow(cluster.Directory());
  SweepRun cancelled(std::make_unique<SlurmPieceRunner>(OnCluster(cluster)));
  ASSERT_TRUE(cancelled.Start(Dipole, request, 0, -1, failure)) << failure.Message;
  // The job and its directory have to be seen first, or finding none after the cancel would prove
  // nothing. The engine's three-second sleep keeps the tasks alive meanwhile.
  EXPECT_FALSE(cluster.Queue().empty());
  EXPECT_FALSE(EmptyDirectory(cluster.JobDirectory()));
  ASSERT_TRUE(cancelled.Running());
  cancelled.Cancel();
  EXPECT_EQ(cancelled.Finish().Fault, RunFault::Cancelled);
  // Read once without waiting: the job has to be out of the queue by the time Finish returns.
  EXPECT_EQ(cluster.Queue(), "");
  EXPECT_TRUE(EmptyDirectory(cluster.JobDirectory()));
}

TEST(SlurmRunner, ATaskKilledOnTheClusterIsSubmittedAgainAndTheSweepCompletes) {
  SlurmCluster cluster;
  ASSERT_TRUE(cluster.Started()) << cluster.Problem();
  SlowEngine slow(cluster.Directory());
  const SweepRequest request{26, 30, 9};
  DeckComputation single = ComputeDeckText(SweepPieceDeck(Dipole, request, 0, request.Steps));
  ASSERT_EQ(single.Fault, RunFault::None) << single.Message;

  // Three pieces in one array; the second is killed while it computes.
  std::vector<std::string> decks;
  for (const SweepPiece& piece : SplitSweep(Dipole, request, 3)) decks.push_back(piece.Deck);
  ASSERT_EQ(decks.size(), 3u);
  SlurmPieceRunner slurm(OnCluster(cluster));
  DeckComputation failure;
  ASSERT_TRUE(slurm.Start(decks, failure)) << failure.Message;
  // Slurm names a task of an array by job and index, and the indices here start at 0, so _1 is the
  // second piece.
  const std::string task = slurm.Jobs().front() + "_1";
  // A task cancelled while still pending would not have been computing, so the test waits for
  // RUNNING; the engine's sleep then leaves about three seconds for the scancel.
  ASSERT_TRUE(WaitUntil([&] { return cluster.Queue().find(task + " RUNNING") != std::string::npos; }, 20))
      << cluster.Queue();
  std::string said;
  ASSERT_EQ(cluster.Run({"scancel", task}, said), 0) << said;
  while (slurm.Running()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(slurm.Jobs().size(), 2u) << "the killed task is submitted once more";
  std::vector<NecResults> pieces;
  for (DeckComputation& piece : slurm.Finish()) {
    ASSERT_EQ(piece.Fault, RunFault::None) << piece.Message;
    pieces.push_back(std::move(piece.Results));
  }
  NecResults merged = MergeSweepResults(pieces);
  // The pieces are merged by hand here, without SweepRun, so both sides get the requested
  // frequencies before they are compared. single.Results is changed in place and serves the second
  // comparison below as well.
  TakeRequestedFrequencies(merged, request);
  TakeRequestedFrequencies(single.Results, request);
  ExpectSameResults(merged, single.Results, "after a retry");
  EXPECT_TRUE(EmptyDirectory(cluster.JobDirectory()));

  // The task's shell outlives nec2c ended by Slurm's SIGTERM and records
  // it: the piece is lost on the cluster, not failed, and goes again.
  const std::string once = cluster.Directory() + "/terminated-once";
  // For the deck of piece 1, the first run finds no marker file, creates it and kills its own
  // shell, $$. The retry finds the marker and goes on to nec2c. The marker is a file because the
  // two runs are separate processes, and it has to exist before the kill.
  SlowEngine terminated(cluster.Directory(), "terminated",
                        "case \"$2\" in *piece-1.nec) [ -e " + once + " ] || { : > " + once +
                            "; kill -TERM $$; } ;; esac\nexec /usr/bin/nec2c \"$@\"\n");
  SlurmPieceRunner again(OnCluster(cluster));
  ASSERT_TRUE(again.Start(decks, failure)) << failure.Message;
  while (again.Running()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(again.Jobs().size(), 2u) << "the terminated task is submitted once more";
  pieces.clear();
  for (DeckComputation& piece : again.Finish()) {
    ASSERT_EQ(piece.Fault, RunFault::None) << piece.Message;
    pieces.push_back(std::move(piece.Results));
  }
  merged = MergeSweepResults(pieces);
  TakeRequestedFrequencies(merged, request);
  ExpectSameResults(merged, single.Results, "after a recorded SIGTERM");
}

TEST(SlurmRunner, SlurmMissingOrUnreachableIsSaidAndNothingRunsHere) {
  char directory[] = "/tmp/korvanex-slurmless-XXXXXX";
  ASSERT_NE(mkdtemp(directory), nullptr);
  ClusterPlace place;
  place.Slurm = true;
  place.JobDirectory = directory;
  const std::vector<std::string> decks{Dipole};
  DeckComputation failure;

  SlurmCommands missing;
  missing.Sbatch = "korvanex-no-such-sbatch";
  SlurmPieceRunner withoutSbatch(place, missing);
  EXPECT_FALSE(withoutSbatch.Start(decks, failure));
  EXPECT_EQ(failure.Fault, RunFault::CannotStart);
  EXPECT_NE(failure.Message.find("sbatch is not installed"), std::string::npos) << failure.Message;

  // A controller on a port where nobody listens.
  const std::string conf = std::string(directory) + "/slurm.conf";
  std::ofstream(conf) << "ClusterName=nowhere\nSlurmctldHost=localhost\nSlurmctldPort=9\n"
                         "AuthType=auth/none\nMessageTimeout=1\nNodeName=localhost CPUs=1\n"
                         "PartitionName=p Nodes=localhost Default=YES\n";
  // Null means the variable was not set, and it is then unset again afterwards. The value is
  // copied because setenv may invalidate the pointer.
  const char* old = std::getenv("SLURM_CONF");
  const std::string oldConf = old ? old : "";
  setenv("SLURM_CONF", conf.c_str(), 1);
  SlurmPieceRunner unreachable(place);
  const bool started = unreachable.Start(decks, failure);
  if (old) setenv("SLURM_CONF", oldConf.c_str(), 1); else unsetenv("SLURM_CONF");
  EXPECT_FALSE(started);
  EXPECT_NE(failure.Message.find("Slurm"), std::string::npos) << failure.Message;
  EXPECT_TRUE(failure.Message.starts_with("No Slurm controller can be reached") ||
              failure.Message.starts_with("Slurm did not take the job") ||
              failure.Message.starts_with("sbatch did not answer"))
      << failure.Message;
  // The conf file lies in the job directory itself, so it has to go before the check for
  // leftovers; rmdir too needs an empty directory.
  unlink(conf.c_str());
  EXPECT_TRUE(EmptyDirectory(directory)) << "no job directory is left";
  rmdir(directory);
}

TEST(ClusterPlace, TheSettingIsReadAndWrittenBack) {
  // A partition name may hold letters, digits, _, - and ., as in long_gpu-2.a; an empty name, a
  // space or a semicolon is refused, and so is Slurm with a capital.
  const struct {
    const char* Text;
    bool Fine;
    bool Slurm;
    const char* Partition;
  } cases[] = {{"local", true, false, ""},         {"slurm", true, true, ""},
               {"slurm:long_gpu-2.a", true, true, "long_gpu-2.a"}, {"slurm:", false, false, ""},
               {"slurm:a b", false, false, ""},    {"slurm:a;rm", false, false, ""},
               {"Slurm", false, false, ""},        {"", false, false, ""}};
  for (const auto& c : cases) {
    ClusterPlace place;
    EXPECT_EQ(ReadClusterPlace(c.Text, place), c.Fine) << c.Text;
    if (!c.Fine) continue;
    EXPECT_EQ(place.Slurm, c.Slurm) << c.Text;
    EXPECT_EQ(place.Partition, c.Partition) << c.Text;
    EXPECT_EQ(ClusterPlaceText(place), c.Text);
  }
}
