// A process service for tests that starts another program in place of the
// one asked for (a missing engine, say) and hands everything else to the
// service it wraps.
#pragma once

#include <string>

#include "platform/processes.h"

class ProgramSubstitute : public ProcessService {
 public:
  explicit ProgramSubstitute(std::string program, ProcessService& next = LinuxProcesses())
      : program_(std::move(program)), next_(next) {}
  bool Start(const ChildRequest& request, int& id, StartFault& fault, std::string& error) override {
    ChildRequest substituted = request;
    substituted.Arguments.at(0) = program_;
    return next_.Start(substituted, id, fault, error);
  }
  ChildStatus Poll(int id) override { return next_.Poll(id); }
  void Cancel(int id) override { next_.Cancel(id); }
  void WaitForAnEnd(const std::vector<int>& ids, int mostMs) override { next_.WaitForAnEnd(ids, mostMs); }

 private:
  std::string program_;
  ProcessService& next_;
};
