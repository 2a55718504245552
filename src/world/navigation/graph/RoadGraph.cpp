/*
 * Builds a road graph from a JSON document or by single calls, and keeps the link lists of its
 * waypoints in step with its links. Read adds the waypoints first, because links name their ends
 * by index, and checks a link's record before it creates the link. The graph owns both kinds
 * through unique pointers and hands out plain ones, so addresses hold while its vectors grow.
 * Nothing here takes a lock, so building has to end before other threads read.
 */
#include "world/navigation/graph/RoadGraph.h"

#include "platform/base/Describe.h"
#include "platform/base/Error.h"
#include "platform/io/Files.h"
#include "platform/scene/Resources.h"
#include "platform/serial/ObjectReader.h"

namespace Autoryn::World
{
namespace
{
// The ends are waypoint indices; an end left at -1 fails the range check in Read.
struct LinkRecord
{
    AUTORYN_REFLECTED(LinkRecord);

    int First = -1;
    int Second = -1;
    bool TwoWayLink = false;
    WaypointType LinkType = WaypointType::TrafficAndNavigation;
    LinkNavigationDrawMode DirectNavigationDrawMode = LinkNavigationDrawMode::Auto;
    LinkNavigationDrawMode InverseNavigationDrawMode = LinkNavigationDrawMode::Auto;
    float DirectLinkLength = 0.0f;
    float InverseLinkLength = 0.0f;
    std::vector<Vector3> controlPoints = std::vector<Vector3>(4);
};

AUTORYN_DESCRIBE(LinkRecord)
{
    type.Field("First", &LinkRecord::First)
        .Field("Second", &LinkRecord::Second)
        .Field("TwoWayLink", &LinkRecord::TwoWayLink)
        .Field("LinkType", &LinkRecord::LinkType)
        .Field("DirectNavigationDrawMode", &LinkRecord::DirectNavigationDrawMode)
        .Field("InverseNavigationDrawMode", &LinkRecord::InverseNavigationDrawMode)
        .Field("DirectLinkLength", &LinkRecord::DirectLinkLength)
        .Field("InverseLinkLength", &LinkRecord::InverseLinkLength)
        .Field("controlPoints", &LinkRecord::controlPoints);
}

const ResourceLoader GraphLoader(typeid(RoadGraph), {".json"}, [](const ResourceRequest& request) -> Ref<Object> {
    const std::string source = request.Path + ".json";
    return RoadGraph::Read(Json::ParseContent(ReadFile(request.File), source), source);
});
}

Ref<RoadGraph> RoadGraph::Read(const Json& document, const std::string& source)
{
    const Ref<RoadGraph> graph = MakeRef<RoadGraph>();
    ObjectReader reader(source);
    for (const Json& waypoint : document["Waypoints"].Items())
        reader.Read(waypoint, graph->AddWaypoint({}));

    const auto exists = [&](int number) { return number >= 0 && number < std::ssize(graph->_waypoints); };
    for (const Json& item : document["Links"].Items())
    {
        LinkRecord record;
        reader.Read(item, record);
        if (!exists(record.First) || !exists(record.Second) || record.First == record.Second)
            Fail("{}: link {} does not join two waypoints", source, graph->_links.size());
        // Written as !(x > 0) so that NaN fails too. There must be exactly four points because the
        // copy below fills a fixed array of four.
        if (record.controlPoints.size() != 4 || !(record.DirectLinkLength > 0.0f) ||
            (record.TwoWayLink && !(record.InverseLinkLength > 0.0f)))
            Fail("{}: link {} needs four control points and its lengths", source, graph->_links.size());

        // CreateLink does not look for a link between the same two, so two records for one pair
        // give two links, of which GetLink finds the earlier.
        WaypointLink& link =
            graph->CreateLink(*graph->_waypoints[record.First], *graph->_waypoints[record.Second], record.TwoWayLink);
        link.LinkType = record.LinkType;
        link.DirectNavigationDrawMode = record.DirectNavigationDrawMode;
        link.InverseNavigationDrawMode = record.InverseNavigationDrawMode;
        link.DirectLinkLength = record.DirectLinkLength;
        link.InverseLinkLength = record.TwoWayLink ? record.InverseLinkLength : 0.0f;
        std::ranges::copy(record.controlPoints, link.controlPoints.begin());
    }
    return graph;
}

bool RoadGraph::HasLink(const Waypoint* first, const Waypoint* second) const
{
    const WaypointLink* link = GetLink(first, second);
    return link && (link->TwoWayLink || link->First == first);
}

Waypoint& RoadGraph::AddWaypoint(const Vector3& position)
{
    Waypoint& waypoint = *_ownedWaypoints.emplace_back(std::make_unique<Waypoint>());
    // Taken before the push below, so that the number equals the index; LinksOf relies on that.
    waypoint._num = static_cast<int>(_waypoints.size());
    waypoint.Name = "Waypoint" + std::to_string(waypoint._num);
    waypoint.SetPosition(position);
    _waypoints.push_back(&waypoint);
    return waypoint;
}

WaypointLink& RoadGraph::AddLink(const Waypoint& first, const Waypoint& second, bool twoWay)
{
    WaypointLink* link = FindLink(&first, &second);
    if (!link)
        return CreateLink(first, second, twoWay);
    // A one-way link from B to A, when A to B is asked for, turns two-way. B lists it already, so
    // it joins A's list alone.
    if (!link->TwoWayLink && link->First != &first)
    {
        link->TwoWayLink = true;
        LinksOf(first).push_back(link);
    }
    return *link;
}

WaypointLink& RoadGraph::AddExistingLink(const Waypoint& first, const Waypoint& second, const Vector3& handleIn,
                                         const Vector3& handleOut)
{
    WaypointLink& link = AddLink(first, second, false);
    // If the stored link runs the other way, first to second is its inverse curve, which leaves
    // through SecondOutPoint and arrives through FirstInPoint.
    const bool isDirect = link.First == &first;
    link.SetControlPoint(isDirect ? WaypointLink::FirstOutPoint : WaypointLink::SecondOutPoint, handleIn);
    link.SetControlPoint(isDirect ? WaypointLink::SecondInPoint : WaypointLink::FirstInPoint, handleOut);
    return link;
}

void RoadGraph::RemoveLink(const WaypointLink* link)
{
    if (!link)
        return;
    // The link is freed last: its ends are read through it, and no list may keep a dangling
    // pointer. For a one-way link, Second's list has nothing to erase.
    std::erase(LinksOf(*link->First), link);
    std::erase(LinksOf(*link->Second), link);
    std::erase(_links, link);
    std::erase_if(_ownedLinks, [link](const auto& owned) { return owned.get() == link; });
}

WaypointLink* RoadGraph::FindLink(const Waypoint* first, const Waypoint* second) const
{
    // GetNext gives null for a link that does not touch first, so without the test a null second
    // would match such a link.
    for (const auto& link : _ownedLinks)
        if (second && link->GetNext(first) == second)
            return link.get();
    return nullptr;
}

// Both ends must belong to this graph, since LinksOf finds their lists by number. Lengths and
// handle offsets stay 0 until the caller sets them.
WaypointLink& RoadGraph::CreateLink(const Waypoint& first, const Waypoint& second, bool twoWay)
{
    WaypointLink& link = *_ownedLinks.emplace_back(std::make_unique<WaypointLink>(first, second, twoWay));
    _links.push_back(&link);
    LinksOf(first).push_back(&link);
    if (twoWay)
        LinksOf(second).push_back(&link);
    return link;
}
}
