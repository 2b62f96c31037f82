// A run's file work on a thread of its own, and the way back to the windows:
// the worker posts what it has to tell to the thread that owns the windows,
// which handles it between its other messages (a message box's loop
// included). Nothing here waits on the windows, and the windows never wait on
// the worker while it works.
#pragma once

#include <cstdint>

// A request to stop, set by the windows' thread and read by the worker at
// each file boundary (and by a copy in progress).
class StopFlag {
public:
    void set();
    bool is_set() const;

private:
    mutable volatile long value_ = 0;
};

// One worker thread (CreateThread: the i686 build has no std::thread).
class Worker {
public:
    Worker() = default;
    // Waits for a thread still running: a run is never cut off halfway.
    ~Worker() { join(); }
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    // Runs routine(data) on a new thread; false when none could be started.
    bool start(void (*routine)(void*), void* data);
    // Waits for the thread to end (at once when it has posted its last word).
    void join();

private:
    void* thread_ = nullptr;
};

// What a worker tells the windows' thread: a kind of the program's own, a
// number and a payload that the handler owns from then on.
using RunMessageHandler = void (*)(int kind, std::intptr_t value, void* payload);
// Called once on the windows' thread before any worker starts: the messages
// go to a message-only window of that thread, so they arrive whichever of the
// program's windows are open.
bool set_run_message_handler(RunMessageHandler handler);
// From any thread; never waits. False when it could not be posted (the
// payload then still belongs to the caller).
bool post_run_message(int kind, std::intptr_t value, void* payload);

// Milliseconds since the system started, wrapping: for spacing out reports.
std::uint32_t milliseconds_now();
