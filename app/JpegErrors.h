#pragma once

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

// libjpeg's errors as a jump back to the caller's setjmp(jump), and its warnings
// silent, instead of ending the process or printing.
struct JpegFailure {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// The error manager to give libjpeg (info.err) for failure.
jpeg_error_mgr *quietJpegErrors(JpegFailure *failure);
