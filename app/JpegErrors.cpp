/*
 * Turns libjpeg's fatal errors into a longjmp and drops its messages.
 */
#include "app/JpegErrors.h"

namespace {

void jumpOut(j_common_ptr info)
{
    // info->err points at the JpegFailure's first member, so it casts back.
    std::longjmp(reinterpret_cast<JpegFailure *>(info->err)->jump, 1);
}

void silent(j_common_ptr, int) {}

} // namespace

jpeg_error_mgr *quietJpegErrors(JpegFailure *failure)
{
    jpeg_error_mgr *manager = jpeg_std_error(&failure->manager);
    manager->error_exit = jumpOut;
    manager->emit_message = silent;
    return manager;
}
