// The event renderer.
#ifndef QVX_RENDER_RENDER_H
#define QVX_RENDER_RENDER_H

#include "src/core/render_context.h"
#include "src/render/walk_outcome.h"

namespace qvx {

// Walks ctx->evPara in stored order into ctx->out and logs why it ended.
WalkOutcome Calc(const RenderContext *ctx);

}  // namespace qvx

#endif
