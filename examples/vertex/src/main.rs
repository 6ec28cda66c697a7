//! Deduplicates the vertices of a small mesh: vertices are compared and hashed
//! as their bytes, and the vertex buffer is handed on as one byte slice, the
//! way a graphics API would take it. A draw-call header read back from bytes
//! is validated before use.

use std::collections::HashMap;

use pelmeth::{
    bytes_of, cast_slice, checked_from_bytes, ByteEq, ByteHash, CheckedBitPattern, Contiguous,
    NoUninit, Pod, Zeroable,
};

#[derive(Clone, Copy, Debug, Pod, Zeroable, ByteEq, ByteHash)]
#[repr(C)]
struct Vertex {
    position: [f32; 3],
    normal: [f32; 3],
    uv: [f32; 2],
}

/// How the indices are assembled; only these three bytes are valid.
#[derive(Clone, Copy, Debug, PartialEq, NoUninit, CheckedBitPattern)]
#[repr(u8)]
enum Primitive {
    Triangles,
    Lines,
    Points,
}

/// A level of detail, stored as its number.
#[derive(Clone, Copy, Debug, PartialEq, Contiguous)]
#[repr(u8)]
enum Detail {
    Low = 1,
    Medium,
    High,
}

/// A draw call as it sits in a command buffer.
#[derive(Clone, Copy, Debug, PartialEq, NoUninit, CheckedBitPattern)]
#[repr(C)]
struct Draw {
    first: u16,
    count: u16,
    primitive: Primitive,
    indexed: bool,
}

fn vertex(position: [f32; 3], uv: [f32; 2]) -> Vertex {
    Vertex {
        position,
        normal: [0.0, 0.0, 1.0],
        uv,
    }
}

fn main() {
    // Two triangles of a quad, written out with their shared corners repeated.
    let corners = [
        vertex([0.0, 0.0, 0.0], [0.0, 0.0]),
        vertex([1.0, 0.0, 0.0], [1.0, 0.0]),
        vertex([1.0, 1.0, 0.0], [1.0, 1.0]),
        vertex([1.0, 1.0, 0.0], [1.0, 1.0]),
        vertex([0.0, 1.0, 0.0], [0.0, 1.0]),
        vertex([0.0, 0.0, 0.0], [0.0, 0.0]),
    ];

    let mut index_of: HashMap<Vertex, u16> = HashMap::new();
    let mut unique: Vec<Vertex> = Vec::new();
    let mut indices: Vec<u16> = Vec::new();
    for v in corners.iter() {
        let next = unique.len() as u16;
        let index = *index_of.entry(*v).or_insert_with(|| {
            unique.push(*v);
            next
        });
        indices.push(index);
    }

    let buffer: &[u8] = cast_slice(&unique);
    println!("vertex size: {} bytes", bytes_of(&unique[0]).len());
    println!(
        "{} corners -> {} unique vertices",
        corners.len(),
        unique.len()
    );
    println!("indices: {:?}", indices);
    println!("vertex buffer: {} bytes", buffer.len());
    let stride = std::mem::size_of::<Vertex>();
    println!(
        "second vertex position bytes: {:02x?}",
        &buffer[stride..stride + 12]
    );

    // Byte-wise equality tells the two zeros apart, unlike `f32`'s own `==`.
    let a = vertex([0.0, 0.0, 0.0], [0.0, 0.0]);
    let b = vertex([-0.0, 0.0, 0.0], [0.0, 0.0]);
    println!("+0.0 and -0.0 corners equal: {}", a == b);

    // Draw calls go through a command buffer as bytes; reading them back
    // validates every record, so a corrupted primitive byte is refused
    // instead of becoming an enum value that does not exist.
    let draws = [
        Draw {
            first: 0,
            count: indices.len() as u16,
            primitive: Primitive::Triangles,
            indexed: true,
        },
        Draw {
            first: 0,
            count: 8,
            primitive: Primitive::Lines,
            indexed: false,
        },
        Draw {
            first: 4,
            count: 1,
            primitive: Primitive::Points,
            indexed: false,
        },
    ];
    let mut commands: Vec<u8> = draws.iter().flat_map(|d| bytes_of(d).to_vec()).collect();
    let record = std::mem::size_of::<Draw>();
    commands[record + 4] = 7; // the second record's primitive
    let read: Vec<Option<Draw>> = commands
        .chunks(record)
        .map(checked_from_bytes::<Draw>)
        .collect();
    for (i, r) in read.iter().enumerate() {
        match r {
            Some(d) => println!(
                "draw {}: {:?} x{} from {}",
                i, d.primitive, d.count, d.first
            ),
            None => println!("draw {}: rejected, invalid bytes", i),
        }
    }

    // Levels of detail are stored as their numbers; an unknown number from a
    // settings file falls back to the highest level.
    for d in [Detail::Low, Detail::Medium, Detail::High] {
        println!("detail {:?} = {}", d, d.into_integer());
    }
    let setting = 5u8;
    let detail = Detail::from_integer(setting)
        .unwrap_or_else(|| Detail::from_integer(Detail::MAX_VALUE).unwrap());
    println!("detail setting {} -> {:?}", setting, detail);

    assert_eq!(read, [Some(draws[0]), None, Some(draws[2])]);
    assert_eq!(detail, Detail::High);
    assert_eq!(Detail::from_integer(2), Some(Detail::Medium));
    assert_eq!(unique.len(), 4);
    assert_eq!(indices, [0, 1, 2, 2, 3, 0]);
    assert!(a != b);
}
