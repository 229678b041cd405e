// The global method's population: a seeded differential evolution over the
// normalised box. Every generation's candidates are written one after
// another and computed together, so that a generation keeps all the
// runner's workers busy; the population then hands its best to the polish.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>

#include "optimiser/search_steps.h"

namespace {

constexpr int PerVariable = 5;  // candidates per variable,
constexpr int FewestCandidates = 10;  // within these bounds
constexpr int MostCandidates = 30;
constexpr double Weight = 0.5;     // of the difference vectors
constexpr double Crossover = 0.9;  // the share of a trial's values taken from its mutant
// The share of the evaluations the population may use; the rest is the
// polish's.
constexpr double PopulationShare = 0.6;
// The population hands over to the polish when its best has improved by
// less than this part for so many generations.
constexpr double Improvement = 1e-3;
constexpr int StaleGenerations = 6;
// The population has closed in when every variable's spread across it is
// below this part of its range.
constexpr double SmallestSpread = 1e-3;

struct Member {
  std::vector<double> X;
  double Score = FailedScore;
};

// Uniform in [0, 1) from the seeded generator, the same on every machine.
double Uniform(std::mt19937& random) { return static_cast<double>(random()) / 4294967296.0; }

int Pick(std::mt19937& random, int count) {
  return static_cast<int>(Uniform(random) * count);
}

// A Latin hypercube: each variable's range cut into `count` strata, one
// candidate in each, the strata shuffled per variable.
std::vector<std::vector<double>> SpreadPoints(std::mt19937& random, int count, size_t n) {
  std::vector<std::vector<double>> points(static_cast<size_t>(count), std::vector<double>(n));
  for (size_t k = 0; k < n; ++k) {
    std::vector<int> strata(static_cast<size_t>(count));
    for (int s = 0; s < count; ++s) strata[static_cast<size_t>(s)] = s;
    for (int s = count - 1; s > 0; --s) std::swap(strata[static_cast<size_t>(s)], strata[static_cast<size_t>(Pick(random, s + 1))]);
    for (int s = 0; s < count; ++s) {
      points[static_cast<size_t>(s)][k] = (strata[static_cast<size_t>(s)] + Uniform(random)) / count;
    }
  }
  return points;
}

// DE/rand-to-best/1/bin: the trial of member i.
std::vector<double> Trial(std::mt19937& random, const std::vector<Member>& population, size_t i, size_t best) {
  const int count = static_cast<int>(population.size());
  int a = 0, b = 0;
  do a = Pick(random, count); while (a == static_cast<int>(i));
  do b = Pick(random, count); while (b == static_cast<int>(i) || b == a);
  const std::vector<double>& x = population[i].X;
  const std::vector<double>& top = population[best].X;
  const std::vector<double>& xa = population[static_cast<size_t>(a)].X;
  const std::vector<double>& xb = population[static_cast<size_t>(b)].X;
  std::vector<double> trial = x;
  const size_t always = static_cast<size_t>(Pick(random, static_cast<int>(x.size())));
  for (size_t k = 0; k < x.size(); ++k) {
    if (k != always && Uniform(random) >= Crossover) continue;
    double v = x[k] + Weight * (top[k] - x[k]) + Weight * (xa[k] - xb[k]);
    // A value beyond a bound goes half way from the member to that bound.
    if (v < 0) v = x[k] / 2;
    if (v > 1) v = (x[k] + 1) / 2;
    trial[k] = v;
  }
  return trial;
}

size_t BestOf(const std::vector<Member>& population) {
  size_t best = 0;
  for (size_t k = 1; k < population.size(); ++k) {
    if (population[k].Score < population[best].Score) best = k;
  }
  return best;
}

bool ClosedIn(const std::vector<Member>& population) {
  for (size_t k = 0; k < population[0].X.size(); ++k) {
    double low = 1, high = 0;
    for (const Member& m : population) {
      low = std::min(low, m.X[k]);
      high = std::max(high, m.X[k]);
    }
    if (high - low >= SmallestSpread) return false;
  }
  return true;
}

// Computes the points together and records each; false when the search
// ended (`scores` then holds those computed).
bool Generation(SearchState& state, const std::vector<std::vector<double>>& points, std::vector<double>& scores) {
  std::vector<std::vector<long double>> candidates;
  for (const std::vector<double>& x : points) candidates.push_back(ValuesAt(*state.Setup, x.data()));
  std::vector<Evaluation> results;
  TellComputing(state, static_cast<int>(candidates.size()));
  if (!EvaluateTogether(*state.Setup, candidates, *state.Runner, state.Watch->Poll, results)) {
    EndSearch(state, SearchEnd::Stopped);
    return false;
  }
  scores.clear();
  for (size_t c = 0; c < results.size(); ++c) {
    Record(state, results[c], candidates[c], false);
    scores.push_back(results[c].Computed ? results[c].Score : FailedScore);
  }
  if (!state.Ended && !state.Watch->Poll()) EndSearch(state, SearchEnd::Stopped);
  return !state.Ended;
}

// Generations until the population closes in, stops improving or has
// used its share of the evaluations left; false when the search ended.
bool Evolve(SearchState& state, std::mt19937& random, std::vector<Member>& population, size_t count,
            std::vector<std::vector<double>> points) {
  const int budget = state.Report.Evaluations + static_cast<int>(PopulationShare * EvaluationsLeft(state));
  double bestScore = population.empty() ? FailedScore : population[BestOf(population)].Score;
  int stale = 0;
  for (;;) {
    const int room = std::min(EvaluationsLeft(state), budget - state.Report.Evaluations);
    if (room <= 0 || TimeIsUp(state)) break;
    if (static_cast<int>(points.size()) > room) points.resize(static_cast<size_t>(room));
    std::vector<double> scores;
    const bool goOn = Generation(state, points, scores);
    const bool filling = population.size() < count;
    for (size_t k = 0; k < scores.size(); ++k) {
      if (filling) {
        population.push_back({points[k], scores[k]});
      } else if (scores[k] <= population[k].Score) {
        population[k] = {points[k], scores[k]};
      }
    }
    if (!goOn) return false;
    const size_t top = BestOf(population);
    stale = population[top].Score < bestScore - Improvement * std::fabs(bestScore) ? 0 : stale + 1;
    bestScore = std::min(bestScore, population[top].Score);
    if (population.size() < count || ClosedIn(population) || (!filling && stale >= StaleGenerations)) break;
    points.clear();
    for (size_t i = 0; i < population.size(); ++i) points.push_back(Trial(random, population, i, top));
  }
  return !state.Ended;
}

}  // namespace

void GlobalSearch(SearchState& state) {
  const size_t n = state.StartPoint.size();
  const size_t count = static_cast<size_t>(std::clamp(PerVariable * static_cast<int>(n), FewestCandidates, MostCandidates));
  std::mt19937 random(state.Settings->Seed);
  // The start is a member already computed; the others spread over the box.
  std::vector<Member> population{{state.StartPoint, state.Report.Start.Computed ? state.Report.Start.Score : FailedScore}};
  std::vector<std::vector<double>> points = SpreadPoints(random, static_cast<int>(count) - 1, n);
  for (;;) {
    if (!Evolve(state, random, population, count, points)) return;
    // The population's best polished by the local method.
    const size_t top = BestOf(population);
    std::vector<double> best = population[top].X;
    const double polished = NloptPhase(state, LocalAlgorithm(), best, EvaluationsLeft(state));
    if (state.Ended) return;
    // Converged short of the goals: the polished point joins the population
    // and, when it had closed in, the rest spreads over the box again.
    if (polished < population[top].Score) population[top] = {best, polished};
    points.clear();
    if (ClosedIn(population)) population = {population[top]};
    if (population.size() < count) {
      points = SpreadPoints(random, static_cast<int>(count - population.size()), n);
    } else {
      for (size_t i = 0; i < population.size(); ++i) points.push_back(Trial(random, population, i, BestOf(population)));
    }
  }
}
