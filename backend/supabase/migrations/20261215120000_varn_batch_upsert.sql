-- Varn sync: many entities stored in one call, so a sync sends its outbox in batches instead of one
-- request per entity.

-- Stores each element of p_entities for the signed-in account exactly as varn_upsert_entity stores
-- one entity, in the order given, and answers with the stored rows in that order. An element is an
-- object with entity_type and entity_id (non-empty texts), and optionally payload (an object, or
-- null for {}), parent_id, position and deleted_at (an ISO-8601 instant: a tombstone; without it the
-- entity is live again). A bad element fails the whole call, so nothing of the batch is stored.
-- Elements are written one at a time: the trigger stamps each write in turn, and the same entity
-- twice in a batch is two writes (a single multi-row upsert cannot touch a row twice).
-- An element with if_revision is written only while the stored row still has that revision;
-- otherwise the stored row is answered unchanged (a device moving a child must not overwrite a
-- change another device made to it meanwhile).
create function public.varn_upsert_entities(p_entities json, p_source_device_id text)
returns setof public.varn_entities
language plpgsql
security invoker
set search_path = ''
as $$
declare
  v_user uuid := auth.uid();
  v_element json;
  v_number bigint;
  v_entity_type text;
  v_entity_id text;
  v_payload json;
  v_if_revision bigint;
begin
  if v_user is null then
    raise exception 'Varn sync requires a signed-in user.' using errcode = '42501';
  end if;
  if p_entities is null or json_typeof(p_entities) <> 'array' then
    raise exception 'The entities must be a JSON array.' using errcode = '22023';
  end if;

  for v_element, v_number in
    select e.value, e.number from json_array_elements(p_entities) with ordinality as e(value, number)
    order by e.number
  loop
    if json_typeof(v_element) <> 'object' then
      raise exception 'Entity % of the batch is not a JSON object.', v_number using errcode = '22023';
    end if;
    v_entity_type := v_element ->> 'entity_type';
    v_entity_id := v_element ->> 'entity_id';
    if coalesce(v_entity_type, '') = '' or coalesce(v_entity_id, '') = '' then
      raise exception 'Entity % of the batch needs a type and an id.', v_number using errcode = '22023';
    end if;
    v_payload := v_element -> 'payload';
    if json_typeof(v_payload) = 'null' then
      v_payload := null;
    elsif json_typeof(v_payload) <> 'object' then
      raise exception 'The payload of entity % of the batch must be a JSON object.', v_number
        using errcode = '22023';
    end if;

    v_if_revision := (v_element ->> 'if_revision')::bigint;
    if v_if_revision is not null then
      return query
      select * from public.varn_entities as e
      where e.user_id = v_user and e.entity_type = v_entity_type and e.entity_id = v_entity_id
        and e.revision <> v_if_revision;
      if found then
        continue;
      end if;
    end if;

    return query
    insert into public.varn_entities as e
      (user_id, entity_type, entity_id, payload, parent_id, position, deleted_at, source_device_id)
    values
      (v_user, v_entity_type, v_entity_id, coalesce(v_payload, '{}'::json), v_element ->> 'parent_id',
       (v_element ->> 'position')::integer, (v_element ->> 'deleted_at')::timestamptz, p_source_device_id)
    on conflict (user_id, entity_type, entity_id) do update set
      payload = excluded.payload,
      parent_id = excluded.parent_id,
      position = excluded.position,
      deleted_at = excluded.deleted_at,
      source_device_id = excluded.source_device_id
    returning e.*;
  end loop;
end;
$$;

revoke execute on function public.varn_upsert_entities(json, text) from public, anon;
grant execute on function public.varn_upsert_entities(json, text) to authenticated, service_role;
