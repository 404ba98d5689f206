// The event renderer.
#ifndef QVX_RENDER_RENDER_H
#define QVX_RENDER_RENDER_H

#include "core/render_context.h"
#include "render/walk_outcome.h"

namespace qvx {

// Walks ctx->evPara in stored order into ctx->out and logs why it ended.
WalkOutcome Calc(const RenderContext *ctx);

}  // namespace qvx

#endif
