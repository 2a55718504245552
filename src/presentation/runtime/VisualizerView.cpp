/*
 * Ties the view to its visualizer widget: the widget's signals are passed on while the view is
 * enabled, and the widget is destroyed along with the view.
 */
#include "presentation/runtime/VisualizerView.h"

#include "platform/base/Describe.h"

namespace Autoryn::Presentation
{
AUTORYN_DESCRIBE(AbstractVisualzerView, AbstractView)
{
    type.Field("Visualizer", &AbstractVisualzerView::_visualizer);
}

void AbstractVisualzerView::DestroyView(bool andDisable)
{
    if (_visualizer)
        _visualizer->DestroyVisualizer();
    AbstractView::DestroyView(andDisable);
}

void AbstractVisualzerView::OnEnabled()
{
    AbstractView::OnEnabled();
    _whileEnabled += _visualizer->StateChanged.Connect(this, &AbstractVisualzerView::DoStateChanged);
    _whileEnabled += _visualizer->VisualizerDestroyed.Connect([this] { VisualizerDestroyed.Raise(); });
}

void AbstractVisualzerView::OnDestroyed()
{
    // Raised before the base teardown, so listeners hear of it first.
    VisualizerDestroyed.Raise();
    AbstractView::OnDestroyed();
}
}
