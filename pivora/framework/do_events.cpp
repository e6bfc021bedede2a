/*
 * Pumps every message waiting in the calling thread's queue so windows stay responsive during long
 * work on that thread.
 */
#include "pivora/do_events.h"

#include "platform/windowing/message.h"

void DoEvents() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // PeekMessage has already taken WM_QUIT off the queue, so it is posted again with its
            // exit code for the main loop to see.
            PostQuitMessage(int(msg.wParam));
            break;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}
