-- Varn sync storage: one row per account, entity type and entity id, written only through
-- varn_upsert_entity and read by pulls that follow change_seq.

create table public.varn_entities (
  user_id uuid not null default auth.uid() references auth.users (id) on delete cascade,
  entity_type text not null,
  entity_id text not null,
  -- json, not jsonb: clients compare payload text, so the keys must stay in the order received.
  payload json not null default '{}'::json,
  parent_id text,
  position integer,
  revision bigint not null default 1,
  change_seq bigint not null default 0,
  deleted_at timestamptz,
  source_device_id text,
  created_at timestamptz not null default now(),
  updated_at timestamptz not null default now(),
  primary key (user_id, entity_type, entity_id),
  -- Also the index behind every pull (rows of one account after a cursor, in order).
  constraint varn_entities_user_change_seq_key unique (user_id, change_seq),
  constraint varn_entities_entity_type_present check (entity_type <> ''),
  constraint varn_entities_entity_id_present check (entity_id <> '')
);

-- Stamps every write, however it arrives: the revision grows by one per write of the entity, and
-- the row gets the account's next change_seq. The advisory lock lets one write per account run at
-- a time and is held until commit, so an account's changes become visible in change_seq order and a
-- pull past any cursor can never miss a change that commits later (a shared sequence could commit
-- out of order). Writes of different accounts do not wait for each other.
create function public.varn_entities_stamp()
returns trigger
language plpgsql
set search_path = ''
as $$
begin
  perform pg_advisory_xact_lock(hashtextextended('varn_entities:' || new.user_id::text, 0));
  if tg_op = 'UPDATE' then
    new.user_id := old.user_id;
    new.created_at := old.created_at;
    new.revision := old.revision + 1;
  else
    new.revision := 1;
    new.created_at := now();
  end if;
  -- A fresh snapshot is taken after the lock, so the last committed change of the account is seen.
  new.change_seq := coalesce(
    (select max(e.change_seq) from public.varn_entities e where e.user_id = new.user_id), 0) + 1;
  new.updated_at := now();
  return new;
end;
$$;

create trigger varn_entities_stamp
  before insert or update on public.varn_entities
  for each row execute function public.varn_entities_stamp();

-- Stores one entity of the signed-in account and answers with the stored row. A deletion time
-- records a tombstone; a write without one makes the entity live again (an entity id can be used
-- again after a delete, for example a journal day). p_restore clears a deletion time given with it.
create function public.varn_upsert_entity(
  p_entity_type text,
  p_entity_id text,
  p_payload json,
  p_source_device_id text,
  p_parent_id text default null,
  p_position integer default null,
  p_deleted_at timestamptz default null,
  p_restore boolean default false
)
returns setof public.varn_entities
language plpgsql
security invoker
set search_path = ''
as $$
begin
  if auth.uid() is null then
    raise exception 'Varn sync requires a signed-in user.' using errcode = '42501';
  end if;
  if coalesce(p_entity_type, '') = '' or coalesce(p_entity_id, '') = '' then
    raise exception 'An entity needs a type and an id.' using errcode = '22023';
  end if;
  if p_payload is not null and json_typeof(p_payload) <> 'object' then
    raise exception 'An entity payload must be a JSON object.' using errcode = '22023';
  end if;

  return query
  insert into public.varn_entities as e
    (user_id, entity_type, entity_id, payload, parent_id, position, deleted_at, source_device_id)
  values
    (auth.uid(), p_entity_type, p_entity_id, coalesce(p_payload, '{}'::json), p_parent_id, p_position,
     case when coalesce(p_restore, false) then null else p_deleted_at end, p_source_device_id)
  on conflict (user_id, entity_type, entity_id) do update set
    payload = excluded.payload,
    parent_id = excluded.parent_id,
    position = excluded.position,
    deleted_at = excluded.deleted_at,
    source_device_id = excluded.source_device_id
  returning e.*;
end;
$$;

-- Every read and write touches the signed-in account's rows only.
alter table public.varn_entities enable row level security;

create policy "varn_entities: owners read their rows"
  on public.varn_entities for select to authenticated
  using ((select auth.uid()) = user_id);

create policy "varn_entities: owners add their rows"
  on public.varn_entities for insert to authenticated
  with check ((select auth.uid()) = user_id);

create policy "varn_entities: owners change their rows"
  on public.varn_entities for update to authenticated
  using ((select auth.uid()) = user_id)
  with check ((select auth.uid()) = user_id);

revoke all on table public.varn_entities from anon, authenticated;
grant select, insert, update on table public.varn_entities to authenticated;
grant all on table public.varn_entities to service_role;

revoke execute on function public.varn_entities_stamp() from public, anon, authenticated;
revoke execute on function public.varn_upsert_entity(text, text, json, text, text, integer, timestamptz, boolean)
  from public, anon;
grant execute on function public.varn_upsert_entity(text, text, json, text, text, integer, timestamptz, boolean)
  to authenticated, service_role;

-- Journal photos: a private bucket in which each account reads and writes below its own user id
-- ("<user id>/<attachment id>/<file name>").
insert into storage.buckets (id, name, public)
values ('varn-attachments', 'varn-attachments', false)
on conflict (id) do nothing;

create policy "varn-attachments: owners read their objects"
  on storage.objects for select to authenticated
  using (bucket_id = 'varn-attachments' and (storage.foldername(name))[1] = (select auth.uid())::text);

create policy "varn-attachments: owners add their objects"
  on storage.objects for insert to authenticated
  with check (bucket_id = 'varn-attachments' and (storage.foldername(name))[1] = (select auth.uid())::text);

create policy "varn-attachments: owners replace their objects"
  on storage.objects for update to authenticated
  using (bucket_id = 'varn-attachments' and (storage.foldername(name))[1] = (select auth.uid())::text)
  with check (bucket_id = 'varn-attachments' and (storage.foldername(name))[1] = (select auth.uid())::text);

create policy "varn-attachments: owners delete their objects"
  on storage.objects for delete to authenticated
  using (bucket_id = 'varn-attachments' and (storage.foldername(name))[1] = (select auth.uid())::text);
